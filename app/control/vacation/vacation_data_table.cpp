/*
 * Describes the vacation grid: its columns, how their cells are painted and the total below them.
 * status() boils the two decision texts down to one VacationStatus, and the badge's word, colours,
 * icon and sort value all follow from that. buildRow() puts the badge column together from these
 * parts and makes the others with column() and decisionColumn(), while summaryRow() adds up the
 * days of the rows it is handed.
 */
#include "control/vacation/vacation_data_table.h"

#include "model/design/app_icons.h"
#include "model/design/centered_text_cell.h"
#include "model/theme/app_colors.h"

#include "platform/widgets/typed_items.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char16_t kHourglass = 0xEA5B;  // hourglass_top
constexpr char16_t kDoneAll = 0xE877;    // done_all
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kYellow(0xFF, 0xEB, 0x3B);

// The icon, and the word on its tag. A refusal or a request still waiting for both decisions
// shows its icon itself in red; the others show it on a round badge of the tag's colour.
struct Badge {
  char16_t icon;
  QColor fill;  // the tag's (and the round badge's)
  QColor ink;   // the word's (and the icon's on a round badge)
  bool round;
};

// The approved case leaves the switch for the return below it, so the function has a result on
// every path.
Badge badgeOf(VacationStatus status) {
  switch (status) {
    case VacationStatus::refused:
      return {AppIcons::kCancel, AppColors::destructiveRed(), Qt::white, false};
    case VacationStatus::pending:
      return {kHourglass, AppColors::destructiveRed(), Qt::white, false};
    case VacationStatus::waiting:
      return {AppIcons::kDone, kYellow, Qt::black, true};
    case VacationStatus::approved:
      break;
  }
  return {kDoneAll, kGreen, Qt::white, true};
}

void paintBadge(QPainter* painter, const QRect& rect, VacationStatus status) {
  const Badge badge = badgeOf(status);
  // Measured before the icon font is set below: the tag's width has to fit the word in the cell's
  // own font.
  const VacationDataTable::BadgeParts parts =
      VacationDataTable::badgeParts(rect, QFontMetrics(painter->font()), status);
  painter->setRenderHint(QPainter::Antialiasing);
  const QFont text = painter->font();
  // The glyph is sized from the icon square, with more room left inside a disc: a square 24 high
  // gives 18 on a round badge and 22 without one.
  painter->setFont(AppIcons::font(parts.icon.height() - (badge.round ? 6 : 2)));
  if (badge.round) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(badge.fill);
    painter->drawEllipse(parts.icon);
    painter->setPen(badge.ink);
  } else {
    painter->setPen(badge.fill);
  }
  painter->drawText(parts.icon, Qt::AlignCenter, AppIcons::glyph(badge.icon));
  QPainterPath tag;
  tag.addRoundedRect(parts.tag, parts.tag.height() / 2.0, parts.tag.height() / 2.0);
  painter->fillPath(tag, badge.fill);
  // Back to the cell's font, as the word would otherwise be drawn in the icon font.
  painter->setFont(text);
  painter->setPen(badge.ink);
  painter->drawText(parts.tag, Qt::AlignCenter, VacationDataTable::statusText(status));
}

// Makes a centred column from a pointer to a VacationModel member. The value keeps the member's
// own type inside the QVariant, so the days stay a number and are not turned into text.
template <class Member>
platform::GridColumn column(const char* title, Member member, bool numeric = false) {
  platform::GridColumn grid;
  grid.title = QString::fromLatin1(title);
  grid.value = platform::reading<VacationModel>(
      [member](const VacationModel& vacation) { return QVariant(vacation.*member); });
  grid.numeric = numeric;
  grid.cell = centeredTextCell();
  return grid;
}

platform::GridColumn decisionColumn(const char* title, QString VacationModel::*member) {
  platform::GridColumn grid = column(title, member);
  // Bold, and fitted so: the grid measures the cells in the font they are drawn in.
  grid.cell.bold = true;
  // The colour is worked out from the full text, before eliding, so a decision cut short in a
  // narrow column keeps its colour.
  grid.cell.paint = [](QPainter* painter, const QRect& rect, const QVariant& value, const QVariant&) {
    const QString decision = value.toString();
    painter->setPen(VacationDataTable::decisionColor(decision));
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(decision, Qt::ElideRight, rect.width()));
  };
  return grid;
}
}  // namespace

// The order of the tests matters. A refusal in either decision wins, even while the other is
// pending. "Pending" has to match exactly, whereas the refusal and approval marks may stand
// anywhere in the text, since more can follow them. So "Approved By - A" with "Pending" is
// waiting, and "Approved By - A" with "Refused By - B" is refused.
VacationStatus VacationDataTable::status(const VacationModel& vacation) {
  const QString refused = QStringLiteral("Refused By -");
  const QString pending = QStringLiteral("Pending");
  if (vacation.vacation_first.contains(refused) || vacation.vacation_second.contains(refused))
    return VacationStatus::refused;
  if (vacation.vacation_first == pending && vacation.vacation_second == pending)
    return VacationStatus::pending;
  if (vacation.vacation_first.contains(QStringLiteral("Approved By -")) &&
      vacation.vacation_second == pending)
    return VacationStatus::waiting;
  return VacationStatus::approved;
}

// Centres the icon square, a gap of 4 and the tag in the cell as one group. With a cell of 200 by
// 40 at 0,0, a font height of 16 and a word 50 wide, the height is min(34, 24) = 24, the tag is 62
// wide and the group 90. The cell's centre is 99,19, so the icon starts at 54,7 and the tag at x
// 82.
VacationDataTable::BadgeParts VacationDataTable::badgeParts(const QRect& cell, const QFontMetrics& metrics,
                                                            VacationStatus status) {
  const int height = qMin(cell.height() - 6, metrics.height() + 8);
  const int tagWidth = metrics.horizontalAdvance(statusText(status)) + 12;
  const int width = height + 4 + tagWidth;
  const QRect icon(cell.center().x() - width / 2, cell.center().y() - height / 2, height, height);
  // QRect::right() is the last column inside the rectangle, so 1 is added before the gap of 4.
  return {icon, QRect(icon.right() + 1 + 4, icon.top(), tagWidth, height)};
}

QString VacationDataTable::statusText(VacationStatus status) {
  switch (status) {
    case VacationStatus::refused:
      return QStringLiteral("Refused");
    case VacationStatus::pending:
      return QStringLiteral("Pending");
    case VacationStatus::waiting:
      return QStringLiteral("Waiting for final decision");
    case VacationStatus::approved:
      break;
  }
  return QStringLiteral("Approved");
}

// Looks for "Refuse" anywhere in the text but for "Pending" as the whole of it; other text, an
// empty one included, comes out green.
QColor VacationDataTable::decisionColor(const QString& decision) {
  if (decision == QLatin1String("Pending") || decision.contains(QLatin1String("Refuse")))
    return AppColors::destructiveRed();
  return kGreen;
}

QList<platform::GridColumn> VacationDataTable::buildRow() {
  platform::GridColumn badge;
  badge.title = QStringLiteral("Status");
  // Sorted by the badge's word.
  badge.value = platform::reading<VacationModel>(
      [](const VacationModel& vacation) { return QVariant(statusText(status(vacation))); });
  badge.cell = centeredTextCell();
  // Room for the badge's icon and rounded ends beside its word, which the column is fitted to.
  badge.cell.padding = 24;
  // The painter needs the whole record, not the cell's value: the value is only the word, while
  // the colours and the icon depend on the status.
  badge.cell.paint = [](QPainter* painter, const QRect& rect, const QVariant&, const QVariant& record) {
    paintBadge(painter, rect, status(platform::itemAs<VacationModel>(record)));
  };
  return {
      badge,
      column("Timestamp", &VacationModel::vacation_timestamp),
      column("Name", &VacationModel::usersname),
      column("Vacation Duration", &VacationModel::vacation_days, true),
      column("Start Date", &VacationModel::vacation_from),
      column("End Date", &VacationModel::vacation_to),
      column("Reason", &VacationModel::vacation_reason),
      decisionColumn("First Decision", &VacationModel::vacation_first),
      decisionColumn("Second Decision", &VacationModel::vacation_second),
  };
}

QString VacationDataTable::totalText(qint64 days) {
  return QStringLiteral("Total vacations : %1 ").arg(days);
}

// The total stands in column 0, and the other columns get an invalid QVariant. Rows of 3 and 5
// days give "Total vacations : 8 "; without rows the total is 0.
platform::GridSummaryRow VacationDataTable::summaryRow() {
  return [](int column, const QVariantList& shown) -> QVariant {
    if (column != 0) return {};
    qint64 days = 0;
    for (const QVariant& record : shown) days += platform::itemAs<VacationModel>(record).vacation_days;
    return totalText(days);
  };
}
