/*
 * Pins the application's fixed lists and its two search helpers. The Arabic lists are compared
 * code unit by code unit, since letters that look alike would otherwise hide a changed spelling.
 * The Latin lists go through one data-driven test that checks each list's length and a few chosen
 * entries. Order matters throughout, because entries are looked up by index.
 */
#include "model/constant/applist.h"
#include "model/function/search_filters.h"

#include <QTest>

namespace {
// Code points, so that the test does not depend on how this file's text is read.
QString cp(std::initializer_list<char16_t> units) {
  QString s;
  // Each value becomes one QChar, which is enough for these Arabic letters; a character above
  // 0xFFFF would need two values, a surrogate pair.
  for (char16_t u : units) s.append(QChar(u));
  return s;
}
}  // namespace

class TestAppList : public QObject {
  Q_OBJECT
 private slots:
  void zonesByCodePoint();
  void translatedZonesMatchZones();
  void daysOffByCodePoint();
  // Qt Test runs the slot named with "_data" first and then calls latinTables() once for each row
  // it made.
  void latinTables_data();
  void latinTables();
  void filters();
};

void TestAppList::zonesByCodePoint() {
  const QStringList& zones = AppList::zonesList();
  // QCOMPARE leaves the function when it fails, so a shorter list stops here and the indexes up to
  // 18 below stay in range.
  QCOMPARE(zones.size(), 19);
  // "بغداد /الرصافة": a space before the slash, none after.
  QCOMPARE(zones[0], cp({0x0628, 0x063A, 0x062F, 0x0627, 0x062F, 0x0020, 0x002F, 0x0627, 0x0644, 0x0631,
                         0x0635, 0x0627, 0x0641, 0x0629}));
  // The first nine units equal those of zone 0, up to and including the article after the slash;
  // the zones differ only from the tenth.
  QCOMPARE(zones[1], cp({0x0628, 0x063A, 0x062F, 0x0627, 0x062F, 0x0020, 0x002F, 0x0627, 0x0644, 0x0643,
                         0x0631, 0x062E}));
  // Begins with 0x0623, alef with hamza, not the plain alef 0x0627.
  QCOMPARE(zones[4], cp({0x0623, 0x0631, 0x0628, 0x064A, 0x0644}));                  // أربيل
  QCOMPARE(zones[8], cp({0x0627, 0x0644, 0x0623, 0x0646, 0x0628, 0x0627, 0x0631}));  // الأنبار
  // The last letter is 0x0649, the dotless form, not the yeh 0x064A that appears second.
  QCOMPARE(zones[9], cp({0x062F, 0x064A, 0x0627, 0x0644, 0x0649}));                  // ديالى
  QCOMPARE(zones[14], cp({0x0635, 0x0644, 0x0627, 0x062D, 0x0020, 0x0627, 0x0644, 0x062F, 0x064A,
                          0x0646}));                                          // صلاح الدين
  QCOMPARE(zones[18], cp({0x0643, 0x0631, 0x0628, 0x0644, 0x0627, 0x0621}));  // كربلاء
}

void TestAppList::translatedZonesMatchZones() {
  const auto& pairs = AppList::translatedZones();
  QCOMPARE(pairs.size(), 19);
  // Both lists must keep the same order: a zone inserted in one needs its pair at the same index
  // in the other.
  for (int i = 0; i < 19; ++i) QCOMPARE(pairs[i].first, AppList::zonesList()[i]);
  QCOMPARE(pairs[0].second, QStringLiteral("BaghdadAlRusafa"));
  QCOMPARE(pairs[14].second, QStringLiteral("SalahAlDin"));
  QCOMPARE(pairs[18].second, QStringLiteral("Karbala"));
  QCOMPARE(AppList::translatedZone(AppList::zonesList()[2]), std::optional<QString>("Basra"));
  // The country name and a respelled zone are not zones.
  QVERIFY(!AppList::translatedZone(cp({0x0627, 0x0644, 0x0639, 0x0631, 0x0627, 0x0642})));
  // This is zone 1 without the space before the slash, 11 units instead of 12. It must find
  // nothing, which shows that the lookup compares the exact text and ignores no spaces.
  QVERIFY(!AppList::translatedZone(
      cp({0x0628, 0x063A, 0x062F, 0x0627, 0x062F, 0x002F, 0x0627, 0x0644, 0x0643, 0x0631, 0x062E})));
}

// The days at indexes 2, 3 and 5 have a plain alef, 0x0627, after the article. Respelling one with
// 0x0623 makes a different text and fails here.
void TestAppList::daysOffByCodePoint() {
  const QStringList& days = AppList::dayOff();
  QCOMPARE(days.size(), 7);
  QCOMPARE(days.first(), cp({0x0627, 0x0644, 0x062C, 0x0645, 0x0639, 0x0629}));     // الجمعة
  QCOMPARE(days[2], cp({0x0627, 0x0644, 0x0627, 0x062D, 0x062F}));                  // الاحد, no hamza
  QCOMPARE(days[3], cp({0x0627, 0x0644, 0x0627, 0x062B, 0x0646, 0x064A, 0x0646}));  // الاثنين
  QCOMPARE(days[5], cp({0x0627, 0x0644, 0x0627, 0x0631, 0x0628, 0x0639, 0x0627, 0x0621}));  // الاربعاء
  QCOMPARE(days.last(), cp({0x0627, 0x0644, 0x062E, 0x0645, 0x064A, 0x0633}));              // الخميس
}

void TestAppList::latinTables_data() {
  QTest::addColumn<QStringList>("table");
  QTest::addColumn<int>("size");
  QTest::addColumn<QStringList>("spotChecks");  // index=text
  // Index 40 is the last of 41 entries, so an entry moved from before it to after it shows up,
  // though the count stays the same. Entries not named in a row are covered by the count alone.
  QTest::newRow("specialities")
      << AppList::specialityList() << 41
      << QStringList{"9=Dentist",   "10=Radiology", "11=E. N. T", "15=G. P.", "26=Medical technician",
                     "36=Pharmacy", "37=Oncology",  "40=Urology"};
  QTest::newRow("classes") << AppList::classList() << 7 << QStringList{"1=A+", "6=Z"};
  QTest::newRow("responses") << AppList::responseList() << 4
                             << QStringList{"2=Negative", "3=Need more follow-up"};
  QTest::newRow("visited with") << AppList::vistedList() << 6
                                << QStringList{"1=Medical Rep.", "2=Team Leader"};
  QTest::newRow("needs") << AppList::needsList() << 6
                         << QStringList{"0=None", "1=Team leader", "4=MSL Junior"};
  QTest::newRow("statuses") << AppList::drStatus() << 6 << QStringList{"5=Not prescribed"};
  QTest::newRow("clinic times") << AppList::exists() << 3 << QStringList{"2=Full time"};
  QTest::newRow("vacations") << AppList::vacationReasonList() << 5
                             << QStringList{"4=Sick Leave", "3=Ordinary leave"};
  QTest::newRow("feedback") << AppList::feedbackCategory() << 13
                            << QStringList{
                                   "1=Counterfeit Medicines or Through a source other than Zemrani Pharma",
                                   "10=Price Change/Price Update", "12=Other Issues"};
  QTest::newRow("gallery") << AppList::categoryList() << 30
                           << QStringList{"11=Anesthetics", "20=Oncology", "29=Vitamins and Minerals"};
  // Both ends are pinned: seven entries from 2024 at index 0 to 2030 at index 6.
  QTest::newRow("years") << AppList::yearsList() << 7 << QStringList{"0=2024", "6=2030"};
  QTest::newRow("quartiles") << AppList::quartileList() << 4 << QStringList{"3=Q4"};
  QTest::newRow("training") << AppList::trainingType() << 2 << QStringList{"1=Role Play"};
  QTest::newRow("activities") << AppList::activityTypeList() << 2 << QStringList{"1=RTD"};
}

void TestAppList::latinTables() {
  QFETCH(QStringList, table);
  QFETCH(int, size);
  QFETCH(QStringList, spotChecks);
  // Checked before the entries, so that a short table is reported as a wrong size instead of
  // failing inside at().
  QCOMPARE(table.size(), size);
  for (const QString& check : spotChecks) {
    // Splits at the first "=": "1=A+" gives index 1 and the text "A+". A later "=" would stay part
    // of the text.
    const qsizetype eq = check.indexOf('=');
    QCOMPARE(table.at(check.left(eq).toInt()), check.mid(eq + 1));
  }
}

void TestAppList::filters() {
  QVERIFY(containsIgnoringCase("Baghdad", "bag"));
  // An empty search text matches, so an empty search box filters nothing out.
  QVERIFY(containsIgnoringCase("Nile Pharmacy", ""));
  // Spaces count: "nil e" is not found in "Nile", although the letters are the same once case is
  // ignored.
  QVERIFY(!containsIgnoringCase("Nile", "nil e"));
  QVERIFY(nameContainsFilter({{"name", "Sara Ali"}}, "Ali"));
  QVERIFY(nameContainsFilter({{"name", "Sara"}}, ""));
  // An entry without a "name" does not match "Ali", and its other fields are not searched in its
  // place.
  QVERIFY(!nameContainsFilter({{"id", "4"}}, "Ali"));
  // A name held as a number is compared as text, and 42.0 has to be found by "42".
  QVERIFY(nameContainsFilter({{"name", 42.0}}, "42"));
}

// No window is needed, so this main makes a QCoreApplication and the test runs without a display.
QTEST_GUILESS_MAIN(TestAppList)
#include "tst_applist.moc"
