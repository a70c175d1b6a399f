// The counting of the report analyses: by value, by token, by day, the order of counted entries
// and the figures of the statistics card.
#include "model/function/report_texts.h"
#include "model/function/visit_counting.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// The field to fill is passed as a pointer to member, so one helper serves different text fields.
// An empty optional stays empty in the report, which is how a test makes an absent value.
QList<DailyReportModel> reportsOf(const QList<std::optional<QString>>& values, ReportText member) {
  QList<DailyReportModel> reports;
  for (const std::optional<QString>& value : values) {
    DailyReportModel r;
    r.*member = value;
    reports << r;
  }
  return reports;
}

DailyReportModel onDay(const QDate& day, QTime time = QTime(0, 0)) {
  DailyReportModel r;
  r.report_fieldate = QDateTime(day, time, Qt::LocalTime);
  return r;
}

// Reports on consecutive days from `first`, `counts[i]` on the i-th day.
QList<DailyReportModel> perDay(const QDate& first, const QList<int>& counts) {
  // For example, counts {1, 3} from 5 March give one report on the 5th and three on the 6th, each
  // at midnight. A count of 0 gives no report, so that day is missing from the counted ones.
  QList<DailyReportModel> reports;
  for (qsizetype day = 0; day < counts.size(); ++day)
    for (int i = 0; i < counts[day]; ++i) reports << onDay(first.addDays(day));
  return reports;
}
}  // namespace

using Values = QList<std::optional<QString>>;
// addColumn and QFETCH pass these types through Qt's meta-type system, so they must be known to it
// before the first table uses them.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(CountedEntries)

class TestVisitCounting : public QObject {
  Q_OBJECT
 private slots:
  void largerCountFirstTiesInFirstSeenOrder();
  void byValue_data();
  void byValue();
  void byToken_data();
  void byToken();
  void manyKeysCountAsFew();
  void byDayKeysAndOrder();
  void figuresOfThreeDays();
  void figuresWithoutAnyDay();
  void daysWithoutAKnownCount();
  void realTexts_data();
  void realTexts();
  void reportTexts();
};

// Equal counts must compare false: the standard sorts need a strict order, and a stable sort then
// leaves ties where they were. Seen in the order c, a, b, d with counts 1, 2, 2, 1, the entries
// come out as a, b, c, d.
void TestVisitCounting::largerCountFirstTiesInFirstSeenOrder() {
  QVERIFY(byCountDescending({"a", 3}, {"b", 2}));
  QVERIFY(!byCountDescending({"a", 2}, {"b", 3}));
  QVERIFY(!byCountDescending({"a", 2}, {"b", 2}));
  const QList<DailyReportModel> reports =
      reportsOf({"c", "a", "b", "a", "b", "d"}, &DailyReportModel::report_class);
  QCOMPARE(countByValue(reports, &DailyReportModel::report_class),
           (CountedEntries{{"a", 2}, {"b", 2}, {"c", 1}, {"d", 1}}));
}

void TestVisitCounting::byValue_data() {
  QTest::addColumn<Values>("values");
  QTest::addColumn<CountedEntries>("counted");
  QTest::newRow("none") << Values{} << CountedEntries{};
  QTest::newRow("one report") << Values{"Sara Ali"} << CountedEntries{{"Sara Ali", 1}};
  // Two representatives of the same name are one.
  QTest::newRow("same name") << Values{"Sara Ali", "Omar", "Sara Ali"}
                             << CountedEntries{{"Sara Ali", 2}, {"Omar", 1}};
  QTest::newRow("letter case counts") << Values{"A+", "a+", "A+"} << CountedEntries{{"A+", 2}, {"a+", 1}};
  // Counting by value gives an absent text the key "null", while counting by token skips it.
  QTest::newRow("absent reads null") << Values{std::nullopt, "B", std::nullopt}
                                     << CountedEntries{{"null", 2}, {"B", 1}};
  QTest::newRow("Arabic") << Values{"زينب حسن", "سارة علي", "سارة علي"}
                          << CountedEntries{{"سارة علي", 2}, {"زينب حسن", 1}};
}

void TestVisitCounting::byValue() {
  QFETCH(Values, values);
  QFETCH(CountedEntries, counted);
  QCOMPARE(countByValue(reportsOf(values, &DailyReportModel::report_usersname),
                        &DailyReportModel::report_usersname),
           counted);
}

// Each text is split at the commas and its pieces are trimmed. A piece may be empty and still
// count, but a text that is empty as a whole adds nothing.
void TestVisitCounting::byToken_data() {
  QTest::addColumn<Values>("values");
  QTest::addColumn<CountedEntries>("counted");
  QTest::newRow("twice in one report") << Values{"A, B, A"} << CountedEntries{{"A", 2}, {"B", 1}};
  QTest::newRow("trailing comma") << Values{"Positive,"} << CountedEntries{{"Positive", 1}, {"", 1}};
  QTest::newRow("absent and empty add nothing")
      << Values{std::nullopt, "", "Zorvex"} << CountedEntries{{"Zorvex", 1}};
  QTest::newRow("white space around the pieces")
      << Values{"  Cardiomax 10 mg ,Zorvex", "Zorvex\t, Cardiomax 10 mg"}
      << CountedEntries{{"Cardiomax 10 mg", 2}, {"Zorvex", 2}};
  // The pieces are a space, a space and X; the first two trim to the same empty key, which is
  // counted twice.
  QTest::newRow("blank pieces are the empty key") << Values{" , ,X"} << CountedEntries{{"", 2}, {"X", 1}};
  QTest::newRow("across reports, larger first")
      << Values{"Reminder", "Positive, Negative", "Positive"}
      << CountedEntries{{"Positive", 2}, {"Reminder", 1}, {"Negative", 1}};
}

void TestVisitCounting::byToken() {
  QFETCH(Values, values);
  QFETCH(CountedEntries, counted);
  QCOMPARE(countByToken(reportsOf(values, &DailyReportModel::report_items), &DailyReportModel::report_items),
           counted);
}

// Past a few dozen distinct keys the counting indexes them otherwise: counts and order stay those of
// a plain count in first-seen order.
void TestVisitCounting::manyKeysCountAsFew() {
  // Key k occurs in k % 4 + 1 of the four rounds, so key 0 is counted once and key 3 four times.
  // The first round holds each of the 60 keys, which fixes the first-seen order as 0 to 59. In
  // total that is 150 values.
  QList<std::optional<QString>> values;
  QStringList tokens;
  for (int round = 0; round < 4; ++round)
    for (int key = 0; key < 60; ++key)
      if (round <= key % 4) {
        values << QStringLiteral("Region %1").arg(key);
        tokens << QStringLiteral(" Item %1").arg(key);
      }
  CountedEntries expected;
  for (int key = 0; key < 60; ++key) expected.append({QStringLiteral("Region %1").arg(key), key % 4 + 1});
  // The sort has to be stable: 15 keys share each count, and std::sort could put them in another
  // order.
  std::stable_sort(expected.begin(), expected.end(), byCountDescending);
  QCOMPARE(
      countByValue(reportsOf(values, &DailyReportModel::report_region), &DailyReportModel::report_region),
      expected);
  for (CountedEntry& entry : expected) entry.first.replace(QStringLiteral("Region"), QStringLiteral("Item"));
  // The 150 tokens are split into two reports of 100 and 50. The cut falls inside the second
  // round, so keys have to be added up across reports.
  const QList<std::optional<QString>> joined{tokens.mid(0, 100).join(','), tokens.mid(100).join(',')};
  QCOMPARE(countByToken(reportsOf(joined, &DailyReportModel::report_items), &DailyReportModel::report_items),
           expected);
}

void TestVisitCounting::byDayKeysAndOrder() {
  QList<DailyReportModel> reports = perDay(QDate(2024, 3, 5), {1, 3});
  // One more midnight report on the 5th makes 2 for that day. The last report is seven
  // milliseconds past ten on the same date and gets a key of its own.
  reports << onDay(QDate(2024, 3, 5)) << DailyReportModel() << onDay(QDate(2024, 3, 5), QTime(10, 0, 0, 7));
  // A report without a field date is on no day; a time of day makes a day of its own.
  QCOMPARE(countByDay(reports), (CountedEntries{{"2024-03-06 00:00:00.000", 3},
                                                {"2024-03-05 00:00:00.000", 2},
                                                {"2024-03-05 10:00:00.007", 1}}));
  QCOMPARE(dayOfKey("2024-03-05 10:00:00.007"), QStringLiteral("2024-03-05"));
}

void TestVisitCounting::figuresOfThreeDays() {
  const CountedEntries days = countByDay(perDay(QDate(2024, 3, 1), {2, 5, 5}));
  QCOMPARE(days.size(), 3);
  QCOMPARE(realText(averagePerDay(days), 2), QStringLiteral("4.00"));
  const double largest = largestCount(days);
  const double smallest = smallestCount(days);
  QCOMPARE(realText(largest, 1), QStringLiteral("5.0"));
  QCOMPARE(realText(smallest, 1), QStringLiteral("2.0"));
  // Two days share the largest count of 5; both are named, in the order of the entries and joined
  // by " , ".
  QCOMPARE(daysWithCount(days, largest), QStringLiteral("2024-03-02 , 2024-03-03"));
  QCOMPARE(daysWithCount(days, smallest), QStringLiteral("2024-03-01"));
}

// With no days the average has no value, and the largest and smallest counts are the infinities
// that any real count would replace. Asking for the days with such a count yields an empty text.
void TestVisitCounting::figuresWithoutAnyDay() {
  const CountedEntries days = countByDay({});
  QCOMPARE(realText(averagePerDay(days), 2), QStringLiteral("NaN"));
  QCOMPARE(realText(largestCount(days), 1), QStringLiteral("-Infinity"));
  QCOMPARE(realText(smallestCount(days), 1), QStringLiteral("Infinity"));
  QCOMPARE(daysWithCount(days, largestCount(days)), QString());
}

void TestVisitCounting::daysWithoutAKnownCount() {
  const CountedEntries days = countByDay(perDay(QDate(2024, 3, 1), {2}));
  QCOMPARE(daysWithCount(days, std::nullopt), QString());
  QCOMPARE(daysWithCount(days, 3.0), QString());
}

void TestVisitCounting::realTexts_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<QString>("text");
  QTest::newRow("two decimals") << 4.0 << 2 << "4.00";
  QTest::newRow("rounded") << 10.0 / 3 << 2 << "3.33";
  QTest::newRow("one decimal") << 5.0 << 1 << "5.0";
  QTest::newRow("NaN") << std::nan("") << 2 << "NaN";
  QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1 << "Infinity";
  QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 1 << "-Infinity";
}

void TestVisitCounting::realTexts() {
  QFETCH(double, value);
  QFETCH(int, decimals);
  QFETCH(QString, text);
  QCOMPARE(realText(value, decimals), text);
}

void TestVisitCounting::reportTexts() {
  QCOMPARE(reportDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 1), Qt::LocalTime)),
           QStringLiteral("2024-03-05 14:22:01.000"));
  // A year below 1000 and 45 milliseconds show the padding with zeros: 0987 and .045.
  QCOMPARE(reportDateTimeText(QDateTime(QDate(987, 12, 31), QTime(9, 5, 7, 45), Qt::LocalTime)),
           QStringLiteral("0987-12-31 09:05:07.045"));
  QCOMPARE(reportDateTimeText(QDateTime()), QString());
  QCOMPARE(reportDayText(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
  QCOMPARE(reportDayText(QDate()), QString());
}

QTEST_GUILESS_MAIN(TestVisitCounting)
#include "tst_visit_counting.moc"
