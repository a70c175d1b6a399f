// The doctor search over the cached doctors' folded names and pharmacies, and the index kept
// beside the doctors' box.
#include "model/function/doctor_index.h"
#include "model/function/doctor_index_cache.h"

#include "platform/boxstore/box_store.h"
#include "platform/widgets/typed_items.h"
#include "test_await.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
QVariant doctor(std::optional<QString> name, std::optional<QString> pharmacy = std::nullopt) {
  DrnameForTest d;
  d.surveyName = std::move(name);
  d.surveyPharmacy = std::move(pharmacy);
  return QVariant::fromValue(d);
}

const QList<QVariant>& zone() {
  static const QList<QVariant> values{
      doctor(QStringLiteral("Hassan Ali"), QStringLiteral("Al-Razi")),
      doctor(QString::fromUtf8("زينب كاظم"), QStringLiteral("RAZI")),
      doctor(QString::fromUtf8("Élodie Straße")),
      doctor(std::nullopt, QStringLiteral("Nile")),  // a pharmacy without a doctor's name
      doctor(std::nullopt),
      QVariant(QStringLiteral("not a doctor")),
  };
  return values;
}

QStringList found(const DoctorIndex& index, const QString& query) {
  QStringList names;
  index.forEachMatching(query, [&](const QVariant&, const DrnameForTest& d) {
    names << d.surveyName.value_or(QStringLiteral("(none)"));
  });
  return names;
}

// The names of the rows the suggestion list reads, in their order.
QStringList listed(const platform::ItemRows& rows) {
  QStringList names;
  for (int row = 0; row < rows.count(); ++row)
    names << platform::itemAs<DrnameForTest>(rows.at(row)).surveyName.value_or(QStringLiteral("(none)"));
  return names;
}
}  // namespace

class TestDoctorIndex : public QObject {
  Q_OBJECT
 private slots:
  void matches_data();
  void matches();
  void valuesAreTheBoxs();
  void cacheFoldsOncePerContent();
  void changeDuringAFoldFoldsAgain();

 private:
  QTemporaryDir m_dir;
};

void TestDoctorIndex::matches_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("Latin, other case") << "hASSAN" << QStringList{"Hassan Ali"};
  QTest::newRow("Latin accents, either case")
      << QString::fromUtf8("éLODIE") << QStringList{QString::fromUtf8("Élodie Straße")};
  QTest::newRow("Arabic") << QString::fromUtf8("كاظم") << QStringList{QString::fromUtf8("زينب كاظم")};
  QTest::newRow("pharmacy, any case") << "razi" << QStringList{"Hassan Ali", QString::fromUtf8("زينب كاظم")};
  QTest::newRow("pharmacy of a nameless doctor") << "NILE" << QStringList{"(none)"};
  QTest::newRow("empty: every doctor with a name or a pharmacy")
      << ""
      << QStringList{"Hassan Ali", QString::fromUtf8("زينب كاظم"), QString::fromUtf8("Élodie Straße"),
                     "(none)"};
  QTest::newRow("nothing") << "nobody" << QStringList{};
}

void TestDoctorIndex::matches() {
  QFETCH(QString, query);
  QFETCH(QStringList, names);
  const DoctorIndex index(zone());
  QCOMPARE(index.size(), 5);
  QCOMPARE(found(index, query), names);
  QCOMPARE(listed(*DoctorIndex::matchingRows(std::make_shared<const DoctorIndex>(zone()), query)), names);
}

void TestDoctorIndex::valuesAreTheBoxs() {
  const DoctorIndex index(zone());
  const QVariantList matches = index.matching(QStringLiteral("hassan"));
  QCOMPARE(matches.size(), 1);
  // The very value of the box, shared, not a copy of the doctor.
  QCOMPARE(matches.first().constData(), zone().first().constData());
  const platform::SharedRows rows =
      DoctorIndex::matchingRows(std::make_shared<const DoctorIndex>(zone()), QStringLiteral("hassan"));
  QCOMPARE(rows->count(), 1);
  QCOMPARE(rows->at(0).constData(), zone().first().constData());
}

namespace {
std::unique_ptr<platform::BoxStore> storeIn(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  return store;
}

QStringList foldedNames(DoctorIndexCache* cache) {
  const std::shared_ptr<const DoctorIndex> index = testing_support::await(DoctorIndexCache::index(cache));
  return index ? found(*index, QString()) : QStringList{QStringLiteral("(no index)")};
}
}  // namespace

// Every form of the run reads one index per content of the box; a change of the box drops it.
void TestDoctorIndex::cacheFoldsOncePerContent() {
  const auto store = storeIn(m_dir.filePath(QStringLiteral("once")));
  platform::Box* box = store->openBox(QStringLiteral("MyBox"));
  box->add(doctor(QStringLiteral("Hassan Ali")));
  DoctorIndexCache* cache = DoctorIndexCache::of(*box);
  QCOMPARE(DoctorIndexCache::of(*box), cache);
  QVERIFY(!cache->ready());
  QCOMPARE(foldedNames(cache), QStringList{QStringLiteral("Hassan Ali")});
  const std::shared_ptr<const DoctorIndex> first = cache->ready();
  QVERIFY(first);
  // A second form: the same index, nothing folded again.
  QCOMPARE(testing_support::await(DoctorIndexCache::index(cache)), first);

  box->add(doctor(QString::fromUtf8("زينب كاظم")));
  QVERIFY(!cache->ready());
  QCOMPARE(foldedNames(cache), (QStringList{QStringLiteral("Hassan Ali"), QString::fromUtf8("زينب كاظم")}));
  QVERIFY(cache->ready() != first);
}

// A fold that ends after the box changed is dropped: the index shows the box as it is.
void TestDoctorIndex::changeDuringAFoldFoldsAgain() {
  const auto store = storeIn(m_dir.filePath(QStringLiteral("during")));
  platform::Box* box = store->openBox(QStringLiteral("MyBox"));
  box->add(doctor(QStringLiteral("Hassan Ali")));
  DoctorIndexCache* cache = DoctorIndexCache::of(*box);
  cache->prepare();  // on a worker, from the values as they are now
  box->add(doctor(QStringLiteral("Omar Khalid")));
  QCOMPARE(foldedNames(cache), (QStringList{QStringLiteral("Hassan Ali"), QStringLiteral("Omar Khalid")}));
}

QTEST_MAIN(TestDoctorIndex)
#include "tst_doctor_index.moc"
