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

struct Badge {
  char16_t icon;
  QColor fill;
  QColor ink;
};

Badge badgeOf(VacationStatus status) {
  switch (status) {
    case VacationStatus::refused:
      return {AppIcons::kCancel, AppColors::destructiveRed(), Qt::white};
    case VacationStatus::pending:
      return {kHourglass, AppColors::destructiveRed(), Qt::white};
    case VacationStatus::waiting:
      return {AppIcons::kDone, kYellow, Qt::black};
    case VacationStatus::approved:
      break;
  }
  return {kDoneAll, kGreen, Qt::white};
}

// The badge and its word, centred in the cell.
void paintBadge(QPainter* painter, const QRect& rect, VacationStatus status) {
  const Badge badge = badgeOf(status);
  const QString word = VacationDataTable::statusText(status);
  const QFontMetrics metrics(painter->font());
  const int height = qMin(rect.height() - 6, metrics.height() + 8);
  const int width = height + metrics.horizontalAdvance(word) + 12;
  const QRect box(rect.center().x() - width / 2, rect.center().y() - height / 2, width, height);
  painter->setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(box, height / 2.0, height / 2.0);
  painter->fillPath(path, badge.fill);
  painter->setPen(badge.ink);
  const QFont text = painter->font();
  painter->setFont(AppIcons::font(height - 8));
  painter->drawText(QRect(box.left() + 4, box.top(), height - 4, height), Qt::AlignCenter,
                    AppIcons::glyph(badge.icon));
  painter->setFont(text);
  painter->drawText(QRect(box.left() + height, box.top(), width - height - 6, height), Qt::AlignCenter, word);
}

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
  grid.cell.paint = [](QPainter* painter, const QRect& rect, const QVariant& value, const QVariant&) {
    const QString decision = value.toString();
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(VacationDataTable::decisionColor(decision));
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(decision, Qt::ElideRight, rect.width()));
  };
  return grid;
}
}  // namespace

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
  badge.cell.padding = 22;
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

platform::GridSummaryRow VacationDataTable::summaryRow() {
  return [](int column, const QVariantList& shown) -> QVariant {
    if (column != 0) return {};
    qint64 days = 0;
    for (const QVariant& record : shown) days += platform::itemAs<VacationModel>(record).vacation_days;
    return totalText(days);
  };
}
