// The doctor search over the cached doctors' folded names and pharmacies.
#include "model/function/doctor_index.h"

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
}  // namespace

class TestDoctorIndex : public QObject {
  Q_OBJECT
 private slots:
  void matches_data();
  void matches();
  void valuesAreTheBoxs();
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
}

void TestDoctorIndex::valuesAreTheBoxs() {
  const DoctorIndex index(zone());
  const QVariantList matches = index.matching(QStringLiteral("hassan"));
  QCOMPARE(matches.size(), 1);
  // The very value of the box, shared, not a copy of the doctor.
  QCOMPARE(matches.first().constData(), zone().first().constData());
}

QTEST_GUILESS_MAIN(TestDoctorIndex)
#include "tst_doctor_index.moc"
