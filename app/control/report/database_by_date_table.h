#pragma once

#include "control/myservice/session_keys.h"
#include "model/class/daily_report_model.h"

#include "platform/widgets/data_grid.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// How late entries are coloured, as the settings dialog left it, and the mode in force.
struct LateEntrySettings {
  qint64 day = SessionKeys::kDefaultDay;      // days after the field date
  qint64 hours = SessionKeys::kDefaultHours;  // the hour of that day
  std::optional<qint64> color;                // ARGB; red when unset
  bool darkMode = false;
};

// One row of the report grid: the fifteen cells' texts, and the two dates they read back as, for
// the colouring. `report` is the position of its report in the table's reports.
struct ReportGridRow {
  int report = -1;
  std::array<QString, 15> cells;
  std::optional<QDateTime> timestamp;
  std::optional<QDate> fieldDate;

  friend bool operator==(const ReportGridRow&, const ReportGridRow&) = default;
};
Q_DECLARE_METATYPE(ReportGridRow)

// The report grid's rows, built once from one month's reports, and how its cells show: each text
// centred, the "timestamp" cell coloured when the call was entered late. The colouring reads its
// settings each time a timestamp cell is drawn, so a change of the settings shows at the next
// repaint.
class DatabaseByDateTable {
 public:
  struct Column {
    QString name;   // the cell's name
    QString title;  // the column's header
  };
  // The fifteen columns in the order shown.
  static const std::array<Column, 15>& columns();
  static int columnIndex(const QString& name);  // -1 for a name of none

  using SettingsReader = std::function<LateEntrySettings()>;

  explicit DatabaseByDateTable(SettingsReader settings = {});
  // Builds the rows, and the grid's rows from them: a month runs to tens of thousands of reports,
  // so a table is made on a worker and handed over whole.
  DatabaseByDateTable(QList<DailyReportModel> reports, SettingsReader settings);

  QList<DailyReportModel> reports;  // in the order of the reply
  // The grid's rows as the grid takes them, in the server's order; each is held there alone (a
  // month's rows run to tens of thousands, and a list of them beside would hold each twice).
  platform::GridRows gridRows;
  const ReportGridRow& gridRow(qsizetype row) const;

  // gridRows from reports: one row per report, in their order; an absent value reads "null".
  void buildDataGridRow();
  // The grid's columns: their titles and how every row's cells show.
  QList<platform::GridColumn> buildRow() const;
  // The summary under the rows: "Total Calls :  {count}   Calls " in the "name" column.
  static platform::GridSummaryRow summaryRow();
  static QString totalCallsText(qsizetype count);

  // The text colour of a cell: nothing (the default style) for every column but "timestamp" and
  // for a row whose timestamp or field date did not parse; otherwise the late colour when the call
  // was entered late, white in dark mode and black in light mode when not.
  static std::optional<QColor> getTextStyle(const QString& columnName, const ReportGridRow& row,
                                            const LateEntrySettings& settings);
  // Entered after the field date's day plus `day`, at `hours` o'clock (a day past the month's end
  // rolls into the next month); at the deadline itself is not late.
  static bool isLate(const QDateTime& timestamp, QDate fieldDate, qint64 day, qint64 hours);

 private:
  SettingsReader m_settings;
};
