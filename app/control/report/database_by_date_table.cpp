/*
 * Turns a month's reports into grid rows of ready-made text and supplies the columns, summary and
 * late-entry colouring that go with them. Building a row fixes its cell texts and keeps the two
 * dates beside them, so painting parses nothing. The column list, the cell array and the column
 * readers share one numbering, which has to stay in step. When a timestamp cell is painted, the
 * current settings are read, the deadline is worked out from the field date, and the pen colour
 * follows from the comparison.
 */
#include "control/report/database_by_date_table.h"

#include "model/class/shared_texts.h"
#include "model/design/centered_text_cell.h"
#include "model/function/report_texts.h"

#include "platform/widgets/typed_items.h"

#include <QPainter>

namespace {
const QString kAbsent = QStringLiteral("null");
constexpr QRgb kDefaultLateColor = QRgb(SessionKeys::kDefaultColor);

// Only an absent value becomes "null"; a present but empty text stays empty.
QString text(const std::optional<QString>& value) { return value ? *value : kAbsent; }

// The deadline's day and hour; hours beyond 23 run into the following days, as the day does past
// the month's end.
QDateTime deadline(QDate fieldDate, qint64 day, qint64 hours) {
  // Division in C++ rounds toward zero, so negative hours are shifted by 23 first to round down.
  // 26 hours give 1 extra day and hour 2; -1 gives -1 day and hour 23. The hour therefore lands in
  // 0 to 23, as QTime needs.
  const qint64 extraDays = hours >= 0 ? hours / 24 : (hours - 23) / 24;
  const int hour = int(hours - extraDays * 24);
  const QDate date = fieldDate.addDays(day + extraDays);
  const QDateTime at(date, QTime(hour, 0), Qt::LocalTime);
  if (at.isValid()) return at;
  // An hour that a daylight-saving jump skips: the moment the clock would have shown it at the
  // offset in force before the jump. A day earlier is safely before the jump.
  const QDateTime wall(date, QTime(hour, 0), Qt::UTC);
  const qint64 offsetBefore = QDateTime(date.addDays(-1), QTime(12, 0), Qt::LocalTime).offsetFromUtc();
  // With an offset of +1 h before the jump, a skipped 02:00 becomes 01:00 UTC, which the clock
  // shows as 03:00 once it has moved to +2 h.
  return QDateTime::fromMSecsSinceEpoch(wall.toMSecsSinceEpoch() - offsetBefore * 1000, Qt::LocalTime);
}
}  // namespace

const std::array<DatabaseByDateTable::Column, 15>& DatabaseByDateTable::columns() {
  // A column's position here is also its index in ReportGridRow::cells, so reordering means
  // changing buildDataGridRow too. The timestamp must stay first: buildRow and getTextStyle take
  // it from position 0.
  static const std::array<Column, 15> all{{
      {QStringLiteral("timestamp"), QStringLiteral("Timestamp")},
      {QStringLiteral("time"), QStringLiteral("Field Date")},
      {QStringLiteral("name"), QStringLiteral("Dr Name")},
      {QStringLiteral("class"), QStringLiteral("Class")},
      {QStringLiteral("speciality"), QStringLiteral("Speciality")},
      {QStringLiteral("pharmacy"), QStringLiteral("Pharmacy")},
      {QStringLiteral("region"), QStringLiteral("Region")},
      {QStringLiteral("zone"), QStringLiteral("Zone")},
      {QStringLiteral("Sequence"), QStringLiteral("Sequence of visit")},
      {QStringLiteral("Primary product"), QStringLiteral("Items")},
      {QStringLiteral("Response 1st product"), QStringLiteral("Response")},
      {QStringLiteral("visited"), QStringLiteral("Visited With")},
      {QStringLiteral("needs"), QStringLiteral("Needs")},
      {QStringLiteral("issue"), QStringLiteral("Issue Description")},
      {QStringLiteral("Notes"), QStringLiteral("Notes")},
  }};
  return all;
}

// Matches the name exactly, letter case included, and not the title: "name" gives 2, "Dr Name"
// gives -1.
int DatabaseByDateTable::columnIndex(const QString& name) {
  const auto& all = columns();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) return int(i);
  return -1;
}

DatabaseByDateTable::DatabaseByDateTable(SettingsReader settings) : m_settings(std::move(settings)) {}

DatabaseByDateTable::DatabaseByDateTable(QList<DailyReportModel> reports, SettingsReader settings)
    : reports(std::move(reports)), m_settings(std::move(settings)) {
  // The parameter has been moved from by now; this call reads the member of the same name.
  buildDataGridRow();
}

const ReportGridRow& DatabaseByDateTable::gridRow(qsizetype row) const {
  return platform::itemAs<ReportGridRow>(gridRows.records().at(row));
}

// Replaces gridRows as a whole. Call it again after changing `reports`, because each row refers to
// its report by position.
void DatabaseByDateTable::buildDataGridRow() {
  // The day texts repeat over a month: one of each.
  SharedTexts texts;
  QVariantList rows;
  rows.reserve(reports.size());
  for (qsizetype i = 0; i < reports.size(); ++i) {
    const DailyReportModel& report = reports[i];
    ReportGridRow row;
    row.report = int(i);
    // The texts the two date cells show are what the colouring reads back: a value that gives no
    // text gives no date either.
    if (report.report_timestamp && report.report_timestamp->isValid()) {
      row.cells[0] = reportDateTimeText(report.report_timestamp->toLocalTime());
      texts.share(row.cells[0]);
      row.timestamp = report.report_timestamp->toLocalTime();
    } else {
      row.cells[0] = kAbsent;
    }
    if (report.report_fieldate && report.report_fieldate->isValid()) {
      // Converted to local time before the day is taken: 22:30 UTC at an offset of +2 h belongs to
      // the next day.
      row.fieldDate = report.report_fieldate->toLocalTime().date();
      row.cells[1] = reportDayText(*row.fieldDate);
      texts.share(row.cells[1]);
    } else {
      row.cells[1] = kAbsent;
    }
    row.cells[2] = text(report.report_drname);
    row.cells[3] = text(report.report_class);
    row.cells[4] = text(report.report_speciality);
    row.cells[5] = text(report.report_pharmacy);
    row.cells[6] = text(report.report_region);
    row.cells[7] = text(report.report_zone);
    row.cells[8] = text(report.report_sequence);
    row.cells[9] = text(report.report_items);
    row.cells[10] = text(report.report_responses);
    row.cells[11] = text(report.report_visited);
    row.cells[12] = text(report.report_needs);
    row.cells[13] = text(report.report_issue_description);
    row.cells[14] = text(report.report_note);
    rows.append(QVariant::fromValue(std::move(row)));
  }
  gridRows = platform::GridRows::prepare(std::move(rows));
}

QList<platform::GridColumn> DatabaseByDateTable::buildRow() const {
  QList<platform::GridColumn> grid;
  const auto& all = columns();
  for (size_t i = 0; i < all.size(); ++i) {
    platform::GridColumn column;
    column.title = all[i].title;
    column.value =
        platform::reading<ReportGridRow>([i](const ReportGridRow& row) { return QVariant(row.cells[i]); });
    column.cell = centeredTextCell();
    grid.append(column);
  }
  // The timestamp's colour is decided at each paint, from the settings of that moment.
  const SettingsReader settings = m_settings;
  const QString name = all[0].name;
  // The painter captures copies of the reader and the name rather than the table, so the columns
  // stay usable after the table is gone.
  grid[0].cell.paint = [settings, name](QPainter* painter, const QRect& rect, const QVariant& value,
                                        const QVariant& record) {
    // A table made without a reader paints with the default settings.
    const LateEntrySettings now = settings ? settings() : LateEntrySettings{};
    const std::optional<QColor> color = getTextStyle(name, platform::itemAs<ReportGridRow>(record), now);
    // Without a colour the pen stays as the painter came, so a "null" timestamp is still drawn.
    if (color) painter->setPen(*color);
    const QString shown = value.toString();
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(shown, Qt::ElideRight, rect.width()));
  };
  return grid;
}

platform::GridSummaryRow DatabaseByDateTable::summaryRow() {
  const int name = columnIndex(QStringLiteral("name"));
  // The count comes from the rows handed in at each call, not from the table's reports.
  return [name](int column, const QVariantList& shown) {
    return column == name ? QVariant(totalCallsText(shown.size())) : QVariant();
  };
}

QString DatabaseByDateTable::totalCallsText(qsizetype count) {
  return QStringLiteral("Total Calls :  %1   Calls ").arg(count);
}

std::optional<QColor> DatabaseByDateTable::getTextStyle(const QString& columnName, const ReportGridRow& row,
                                                        const LateEntrySettings& settings) {
  // Both dates are needed: without either one there is no deadline to compare, so the cell keeps
  // its default style.
  if (columnName != columns()[0].name || !row.timestamp || !row.fieldDate) return std::nullopt;
  if (isLate(*row.timestamp, *row.fieldDate, settings.day, settings.hours))
    return QColor::fromRgba(settings.color ? QRgb(quint32(*settings.color)) : kDefaultLateColor);
  // The alpha byte of the late colour counts as well, so a stored value with a zero top byte would
  // paint invisible text.
  return settings.darkMode ? QColor(Qt::white) : QColor(Qt::black);
}

bool DatabaseByDateTable::isLate(const QDateTime& timestamp, QDate fieldDate, qint64 day, qint64 hours) {
  if (!timestamp.isValid() || !fieldDate.isValid()) return false;
  // Compares strictly. For a field date of 30 January, day 1 and hours 26, the deadline is 1
  // February 02:00; an entry at exactly that moment is on time, one a second later is late.
  return timestamp > deadline(fieldDate, day, hours);
}
