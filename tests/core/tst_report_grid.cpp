// The report database's grid rows: the late-entry rule, the colour it gives, and the cells' texts.
#include "control/report/database_by_date_table.h"

#include <QTest>

namespace {
// A text that does not fit the format gives an invalid QDateTime and no error, so a slip in a test
// row shows only in the result. The time is taken as local time.
QDateTime at(const char* text) {
  return QDateTime::fromString(QString::fromUtf8(text), "yyyy-MM-dd HH:mm:ss");
}
QDate day(const char* text) { return QDate::fromString(QString::fromUtf8(text), "yyyy-MM-dd"); }
}  // namespace

// Qt Test runs each private slot as a test; one with a `_data` twin runs once per row that the
// twin adds, with QFETCH reading the columns by name and type.
class TestReportGrid : public QObject {
  Q_OBJECT
 private slots:
  void lateEntryRule_data();
  void lateEntryRule();
  void colourOfTheTimestampCell_data();
  void colourOfTheTimestampCell();
  void cellsOfAReport();
};

// The limit is the field date plus `days`, at `hours` o'clock, and an entry is late only when
// strictly after it. With 2024-03-05, 1 and 12 the limit is 2024-03-06 12:00:00.
void TestReportGrid::lateEntryRule_data() {
  QTest::addColumn<QString>("entered");
  QTest::addColumn<QString>("fieldDate");
  QTest::addColumn<int>("days");
  QTest::addColumn<int>("hours");
  QTest::addColumn<bool>("late");
  // The defaults: noon of the next day.
  QTest::newRow("same day") << "2024-03-05 23:59:59"
                            << "2024-03-05" << 1 << 12 << false;
  QTest::newRow("next day before the hour") << "2024-03-06 11:59:59"
                                            << "2024-03-05" << 1 << 12 << false;
  // Exactly on the limit is still on time; one second more, in the next row, is late.
  QTest::newRow("next day at the hour") << "2024-03-06 12:00:00"
                                        << "2024-03-05" << 1 << 12 << false;
  QTest::newRow("next day after the hour") << "2024-03-06 12:00:01"
                                           << "2024-03-05" << 1 << 12 << true;
  // 08:00 is earlier in the day than noon but a day past the limit, so the date and the hour count
  // together, not the hour alone.
  QTest::newRow("two days later, early") << "2024-03-07 08:00:00"
                                         << "2024-03-05" << 1 << 12 << true;
  // Two days at nine, across the end of April.
  QTest::newRow("two days, at the hour") << "2024-05-02 09:00:00"
                                         << "2024-04-30" << 2 << 9 << false;
  QTest::newRow("two days, after the hour") << "2024-05-02 09:00:01"
                                            << "2024-04-30" << 2 << 9 << true;
  // The day after 31 March is 1 April, so the limit is 2024-04-01 12:00:00 and this entry misses
  // it by a second.
  QTest::newRow("a day past the 31st rolls over") << "2024-04-01 12:00:01"
                                                  << "2024-03-31" << 1 << 12 << true;
  // There is no lower bound: an entry made before its field day is never late, although 18:00 is
  // past the hour.
  QTest::newRow("entered before the field day") << "2024-03-04 18:00:00"
                                                << "2024-03-05" << 1 << 12 << false;
}

void TestReportGrid::lateEntryRule() {
  QFETCH(QString, entered);
  QFETCH(QString, fieldDate);
  QFETCH(int, days);
  QFETCH(int, hours);
  QFETCH(bool, late);
  // The byte arrays from toUtf8() live until the whole call ends, so the pointers handed to at()
  // and day() stay valid.
  QCOMPARE(DatabaseByDateTable::isLate(at(entered.toUtf8()), day(fieldDate.toUtf8()), days, hours), late);
}

// The field date is 2024-03-05 in the rows that have dates, so under the default limit 7 March is
// late and 5 March is on time.
void TestReportGrid::colourOfTheTimestampCell_data() {
  QTest::addColumn<QString>("column");
  QTest::addColumn<bool>("parsed");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<qint64>("color");  // 0: none chosen
  QTest::addColumn<QString>("entered");
  QTest::addColumn<QColor>("expected");  // invalid: the default style
  QTest::newRow("late, default red") << "timestamp" << true << false << qint64(0) << "2024-03-07 10:00:00"
                                     << QColor::fromRgba(0xFFF44336);
  // The value is an ARGB number above the range of a 32-bit int, hence the qint64 column.
  QTest::newRow("late, chosen colour") << "timestamp" << true << false << qint64(0xFF2196F3)
                                       << "2024-03-07 10:00:00" << QColor::fromRgba(0xFF2196F3);
  QTest::newRow("on time, light") << "timestamp" << true << false << qint64(0) << "2024-03-05 10:00:00"
                                  << QColor(Qt::black);
  // A cell that is on time still gets a colour of its own, which follows the dark mode.
  QTest::newRow("on time, dark") << "timestamp" << true << true << qint64(0) << "2024-03-05 10:00:00"
                                 << QColor(Qt::white);
  QTest::newRow("another column") << "name" << true << false << qint64(0) << "2024-03-07 10:00:00"
                                  << QColor();
  QTest::newRow("no dates") << "timestamp" << false << false << qint64(0) << "2024-03-07 10:00:00"
                            << QColor();
}

void TestReportGrid::colourOfTheTimestampCell() {
  QFETCH(QString, column);
  QFETCH(bool, parsed);
  QFETCH(bool, dark);
  QFETCH(qint64, color);
  QFETCH(QString, entered);
  QFETCH(QColor, expected);
  ReportGridRow row;
  if (parsed) {
    row.timestamp = at(entered.toUtf8());
    row.fieldDate = day("2024-03-05");
  }
  LateEntrySettings settings;
  settings.darkMode = dark;
  // Zero leaves the settings' own default colour in place instead of overwriting it.
  if (color) settings.color = color;
  const std::optional<QColor> style = DatabaseByDateTable::getTextStyle(column, row, settings);
  // Checked before the colours: the next line is skipped when there is no style, so by itself it
  // would let a missing one pass.
  QCOMPARE(style.has_value(), expected.isValid());
  if (style) QCOMPARE(style->rgba(), expected.rgba());
}

void TestReportGrid::cellsOfAReport() {
  DailyReportModel report;
  report.report_timestamp = QDateTime(QDate(2024, 3, 5), QTime(14, 22, 1));
  report.report_fieldate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
  report.report_drname = QStringLiteral("د. حسن علي");
  report.users_id = 17;
  DatabaseByDateTable table({report, DailyReportModel()}, {});
  QCOMPARE(table.gridRows.size(), 2);
  const ReportGridRow& row = table.gridRow(0);
  QCOMPARE(row.cells[0], QStringLiteral("2024-03-05 14:22:01.000"));
  // The model holds a full date and time for the field date, yet the cell shows the day alone,
  // unlike the timestamp cell with its milliseconds.
  QCOMPARE(row.cells[1], QStringLiteral("2024-03-05"));
  QCOMPARE(row.cells[2], QStringLiteral("د. حسن علي"));
  QCOMPARE(row.cells[3], QStringLiteral("null"));
  // A report without dates reads "null" and is never coloured.
  const ReportGridRow& empty = table.gridRow(1);
  QCOMPARE(empty.cells[0], QStringLiteral("null"));
  QCOMPARE(empty.cells[1], QStringLiteral("null"));
  QVERIFY(!DatabaseByDateTable::getTextStyle("timestamp", empty, LateEntrySettings{}));
  // Columns are looked up by position, so inserting or moving one breaks these two checks.
  QCOMPARE(DatabaseByDateTable::columns()[9].name, QStringLiteral("Primary product"));
  QCOMPARE(DatabaseByDateTable::columns()[14].title, QStringLiteral("Notes"));
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestReportGrid)
#include "tst_report_grid.moc"
