// The doctor search over the cached doctors' folded names and pharmacies, and the index kept
// beside the doctors' box.
#include "model/function/doctor_index.h"
#include "model/function/doctor_index_cache.h"

#include "platform/boxstore/box_store.h"
#include "platform/widgets/typed_items.h"
#include "test_await.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An absent name (nullopt) and an empty one are different cases for the index: an empty query
// lists a doctor with an empty name, but not one with neither name nor pharmacy.
QVariant doctor(std::optional<QString> name, std::optional<QString> pharmacy = std::nullopt) {
  DrnameForTest d;
  d.surveyName = std::move(name);
  d.surveyPharmacy = std::move(pharmacy);
  return QVariant::fromValue(d);
}

// Every call returns the same static list, so tests can compare the addresses of its values with
// those the index gives back.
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

// Collects the names in the order of the visit, which is part of what the tests compare. A doctor
// listed only for the pharmacy appears as "(none)".
QStringList found(const DoctorIndex& index, const QString& query) {
  QStringList names;
  index.forEachMatching(query, [&](const QVariant&, const DrnameForTest& d) {
    names << d.surveyName.value_or(QStringLiteral("(none)"));
  });
  return names;
}

// The names of the rows the suggestion list reads, in their order.
QStringList listed(const platform::ItemRows& rows) {
  // Reads by row number as a view would, a second path to the result that found() gets through the
  // callback.
  QStringList names;
  for (int row = 0; row < rows.count(); ++row)
    names << platform::itemAs<DrnameForTest>(rows.at(row)).surveyName.value_or(QStringLiteral("(none)"));
  return names;
}
}  // namespace

// The tests go from the plain search over fixed lists, through its edge cases and a comparison
// with a simple search, to the cache that ties an index to the content of a box.
class TestDoctorIndex : public QObject {
  Q_OBJECT
 private slots:
  void matches_data();
  void matches();
  void boundaries_data();
  void boundaries();
  void agreesWithEachTextSearchedAlone();
  void valuesAreTheBoxs();
  void cacheFoldsOncePerContent();
  void changeDuringAFoldFoldsAgain();
  void foldedAfterARestartTheDoctorsKnowTheirBox();

 private:
  // Each test that stores a box uses its own subfolder, so no box is opened with another test's
  // doctors in it.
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
  // Four of the six values are listed: the doctor with neither text and the value that is not a
  // doctor are left out.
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
  // The text that is not a doctor is not counted. The doctor with neither name nor pharmacy is,
  // although no query lists it.
  QCOMPARE(index.size(), 5);
  QCOMPARE(found(index, query), names);
  QCOMPARE(listed(*DoctorIndex::matchingRows(std::make_shared<const DoctorIndex>(zone()), query)), names);
}

namespace {
// U+FFFF is a Unicode noncharacter, which ordinary text does not contain. Doctor 7 carries it
// inside the name on purpose, to show that even then the matches stay right.
const QChar kNoncharacter(0xFFFF);

// Texts side by side where a search over the names laid end to end could go wrong.
const QList<QVariant>& neighbours() {
  // The numbers are the positions the test rows expect, so an entry put in the middle shifts them.
  // Doctor 7 has to stay last for the row about the end of the last text.
  static const QList<QVariant> values{
      doctor(QStringLiteral("Omar Saleh")),                                      // 0: no pharmacy
      doctor(QStringLiteral("Hadi"), QStringLiteral("Rafidain")),                // 1
      doctor(std::nullopt, QStringLiteral("Nile")),                              // 2: only a pharmacy
      doctor(QString()),                                                         // 3: an empty name
      doctor(QString::fromUtf8("زينب كاظم"), QString::fromUtf8("صيدلية كاظم")),  // 4: both hold كاظم
      doctor(QString::fromUtf8("ÉLODIE"), QString::fromUtf8("Straße")),          // 5
      doctor(std::nullopt),                                                      // 6: nothing to list
      doctor(QStringLiteral("Ali") + kNoncharacter + QStringLiteral("Baba"), QStringLiteral("X")),  // 7
  };
  return values;
}
}  // namespace

void TestDoctorIndex::boundaries_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QList<int>>("positions");
  // "Omar Saleh" and "Hadi" are neighbouring names; a match running from one into the other would
  // belong to no doctor.
  QTest::newRow("end of a name and start of the next") << "salehhadi" << QList<int>{};
  QTest::newRow("name and its pharmacy") << "hadirafidain" << QList<int>{};
  QTest::newRow("a pharmacy and the next one") << "rafidainnile" << QList<int>{};
  QTest::newRow("only a pharmacy") << "NILE" << QList<int>{2};
  // Doctor 4 has the word in both the name and the pharmacy, so a search that joins the two
  // results has to drop the repeat.
  QTest::newRow("both ways, listed once") << QString::fromUtf8("كاظم") << QList<int>{4};
  QTest::newRow("Latin, either case") << QString::fromUtf8("élodie") << QList<int>{5};
  QTest::newRow("a pharmacy, either case") << QString::fromUtf8("STRAßE") << QList<int>{5};
  // Doctor 0 matches by "Omar", 1 by "Hadi", 5 by the pharmacy "Straße" and 7 by "Ali". Matches
  // from names and pharmacies have to come out merged in position order, not names first.
  QTest::newRow("one letter, in order") << "A" << QList<int>{0, 1, 5, 7};
  QTest::newRow("the start of the first text") << "OMAR" << QList<int>{0};
  QTest::newRow("the end of the last text") << "x" << QList<int>{7};
  QTest::newRow("longer than any text") << "omar saleh hadi rafidain nile" << QList<int>{};
  // Only the doctor whose own name holds the character may match, not every place where two texts
  // meet.
  QTest::newRow("the separator alone") << QString(kNoncharacter) << QList<int>{7};
  QTest::newRow("the separator inside a name")
      << QStringLiteral("i") + kNoncharacter + QStringLiteral("b") << QList<int>{7};
  // "Omar Saleh" ends just where a separator would follow, so this would match if separators
  // counted as text.
  QTest::newRow("the separator after a name") << QStringLiteral("saleh") + kNoncharacter << QList<int>{};
  // Only 6 is missing. Doctor 3 is listed because the name is present though empty.
  QTest::newRow("empty: names (even empty) and pharmacies") << "" << QList<int>{0, 1, 2, 3, 4, 5, 7};
  QTest::newRow("nothing") << "nobody" << QList<int>{};
}

void TestDoctorIndex::boundaries() {
  QFETCH(QString, query);
  QFETCH(QList<int>, positions);
  const DoctorIndex index(neighbours());
  // Positions count from the start of the list passed in, and doctor 6, who is never listed, still
  // takes one; otherwise 7 would be reported as 6.
  const std::vector<int> found = index.positionsMatching(query);
  QCOMPARE(QList<int>(found.begin(), found.end()), positions);
  // Addresses are compared instead of names, so the callback must be given the list's own values,
  // in the same order as the positions.
  QList<const void*> visited;
  index.forEachMatching(query,
                        [&](const QVariant& value, const DrnameForTest&) { visited << value.constData(); });
  QList<const void*> expected;
  for (const int position : positions) expected << neighbours()[position].constData();
  QCOMPARE(visited, expected);
}

// Over a zone like the demo's (Arabic and Latin names with numbers, pharmacies shared by many),
// every piece of every text in either case finds exactly the doctors a search of each text on its
// own finds.
void TestDoctorIndex::agreesWithEachTextSearchedAlone() {
  const QStringList first{QString::fromUtf8("د. علي"), QString::fromUtf8("د. حسين"), "Dr. Omar", "Dr. Layla"};
  const QStringList last{QString::fromUtf8("الموسوي"), QString::fromUtf8("العبيدي"), "Al-Rubaie", "Saleh"};
  const QStringList pharmacies{QString::fromUtf8("صيدلية الشفاء"), "Rafidain Pharmacy", QString()};
  QList<QVariant> values;
  for (int i = 0; i < 120; ++i) {
    // The first part changes with each doctor and the last part every four, while the number keeps
    // all names distinct: i = 6 gives "Dr. Omar", the second last name and 7.
    const QString name = first[i % 4] + ' ' + last[(i / 4) % 4] + ' ' + QString::number(i + 1);
    std::optional<QString> pharmacy;
    // Every fifth doctor has no pharmacy, and every third entry of the list is an empty one, so
    // absent and empty pharmacies both occur.
    if (i % 5 != 4) pharmacy = pharmacies[i % 3];
    // Every eleventh doctor has no name. At i = 54 both rules apply (54 % 5 = 4, 54 % 11 = 10),
    // which gives a doctor with nothing to find.
    values << doctor(i % 11 == 10 ? std::nullopt : std::optional<QString>(name), pharmacy);
  }
  const DoctorIndex index(values);
  // A set, since the texts share many pieces and upper case changes nothing in Arabic.
  QSet<QString> queries;
  for (const QString& text : first + last + pharmacies)
    for (int length = 1; length <= 4; ++length)
      for (int at = 0; at + length <= text.size(); ++at) {
        // All pieces of one to four characters: "Saleh" gives "S", "Sa", "Sal", "Sale", "a" and so
        // on. The empty pharmacy gives none.
        queries << text.mid(at, length) << text.mid(at, length).toUpper();
      }
  // Numbers test matches at the end of a name: "12" is in 12, 112 and 120. The last two queries
  // occur in no text, so both searches have to find nothing.
  queries << "1"
          << "12"
          << "119"
          << "120"
          << "y 1"
          << "i 12";
  for (const QString& query : std::as_const(queries)) {
    const QString folded = query.toCaseFolded();
    // The plain search to compare with: each text is folded and searched alone, so no match can
    // cross from one text into another.
    QList<int> expected;
    for (int position = 0; position < values.size(); ++position) {
      // An absent text may be read as empty here because no query is empty, and a non-empty query
      // is never found in an empty text.
      const auto& d = platform::itemAs<DrnameForTest>(values[position]);
      if (d.surveyName.value_or(QString()).toCaseFolded().contains(folded) ||
          d.surveyPharmacy.value_or(QString()).toCaseFolded().contains(folded))
        expected << position;
    }
    const std::vector<int> found = index.positionsMatching(query);
    // Names the query in the failure message, since one loop runs through all of them.
    QVERIFY2(QList<int>(found.begin(), found.end()) == expected, qPrintable(query));
  }
}

void TestDoctorIndex::valuesAreTheBoxs() {
  const DoctorIndex index(zone());
  const QVariantList matches = index.matching(QStringLiteral("hassan"));
  QCOMPARE(matches.size(), 1);
  // The very value of the box, shared, not a copy of the doctor.
  QCOMPARE(matches.first().constData(), zone().first().constData());
  // The temporary shared_ptr is the only owner of this index on the test's side, so the rows read
  // below have to keep alive what they need.
  const platform::SharedRows rows =
      DoctorIndex::matchingRows(std::make_shared<const DoctorIndex>(zone()), QStringLiteral("hassan"));
  QCOMPARE(rows->count(), 1);
  QCOMPARE(rows->at(0).constData(), zone().first().constData());
}

namespace {
// The adapter is registered before the store is handed out, so no box of DrnameForTest values is
// opened without it.
std::unique_ptr<platform::BoxStore> storeIn(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  return store;
}

// The empty query lists every doctor with a name or a pharmacy, so the result shows the whole
// content of the index. A null index gives a marker text that fails the comparison instead of a
// crash.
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
  // Asking for the cache does not start a fold; the index comes only once it is asked for.
  QVERIFY(!cache->ready());
  QCOMPARE(foldedNames(cache), QStringList{QStringLiteral("Hassan Ali")});
  // Holding the first index also keeps its address in use, so the comparison at the end cannot be
  // misled by a new index placed at the same address.
  const std::shared_ptr<const DoctorIndex> first = cache->ready();
  QVERIFY(first);
  // A second form: the same index, nothing folded again.
  QCOMPARE(testing_support::await(DoctorIndexCache::index(cache)), first);

  box->add(doctor(QString::fromUtf8("زينب كاظم")));
  // The change drops the index at once, before anyone asks for it again.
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
  // The index is asked for while the first fold may still be running. That fold knows only Hassan
  // Ali, so handing out its result would leave Omar Khalid missing.
  QCOMPARE(foldedNames(cache), (QStringList{QStringLiteral("Hassan Ali"), QStringLiteral("Omar Khalid")}));
}

// A large box opened in the background is read a slice per turn before the fold; the doctors the
// index lists are the box's own, each knowing its box and key (the update form writes it back).
void TestDoctorIndex::foldedAfterARestartTheDoctorsKnowTheirBox() {
  const QString folder = m_dir.filePath(QStringLiteral("restart"));
  QList<QVariant> written;
  for (int i = 0; i < 4500; ++i) written << doctor(QStringLiteral("Doctor %1").arg(i));
  // The temporary store lives until the end of this statement, so it is destroyed before a second
  // store opens the same folder, and the doctors below have to come from disk.
  storeIn(folder)->openBox(QStringLiteral("MyBox"))->addAll(written);
  const auto store = storeIn(folder);
  platform::Box* box = store->openBoxInBackground(QStringLiteral("MyBox"));
  // The box is read completely before the index is asked for, so keys() and values() below cover
  // all 4500 doctors.
  testing_support::await(box->loaded());
  const std::shared_ptr<const DoctorIndex> index =
      testing_support::await(DoctorIndexCache::index(DoctorIndexCache::of(*box)));
  QVERIFY(index);
  QCOMPARE(index->size(), 4500);
  const QList<platform::BoxKey> keys = box->keys();
  const QList<QVariant> values = box->values();
  // The first, one inside and the last: a slice lost, doubled or out of order would shift later
  // positions, and "Doctor 2000" would no longer be at 2000.
  for (const int position : {0, 2000, 4499}) {
    const auto& d = platform::itemAs<DrnameForTest>(index->valueAt(position));
    QCOMPARE(d.surveyName, std::optional<QString>(QStringLiteral("Doctor %1").arg(position)));
    QCOMPARE(d.box(), box);
    // keys() and values() are taken from the unchanged box in the same order, so one position
    // serves the key, the value and the index.
    QCOMPARE(d.key(), std::optional<platform::BoxKey>(keys[position]));
    QCOMPARE(index->valueAt(position).constData(), values[position].constData());
  }
}

QTEST_MAIN(TestDoctorIndex)
#include "tst_doctor_index.moc"
