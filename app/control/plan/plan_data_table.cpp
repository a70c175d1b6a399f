/*
 * Builds the columns of the weekly-plan grid from a table of titles and pointers to PlanModel
 * members, so a day's column is added or moved by editing that table.
 */
#include "control/plan/plan_data_table.h"

#include "model/design/centered_text_cell.h"

#include "platform/widgets/typed_items.h"

namespace {
struct PlanColumn {
  const char* title;
  QString PlanModel::*member;
};

// The shown columns after the name, in their order.
const PlanColumn kDayColumns[] = {
    {"Date", &PlanModel::plan_date}, {"Saturday", &PlanModel::sat}, {"Sunday", &PlanModel::sun},
    {"Monday", &PlanModel::mon},     {"Tuesday", &PlanModel::tu},   {"Wednesday", &PlanModel::wed},
    {"Thursday", &PlanModel::thu},
};

// The reader captures only the pointer to the member, never a plan: the plan is passed in at each
// call, so the same columns serve any list of PlanModel rows.
platform::GridColumn column(const QString& title, QString PlanModel::*member) {
  platform::GridColumn grid;
  grid.title = title;
  grid.value =
      platform::reading<PlanModel>([member](const PlanModel& plan) { return QVariant(plan.*member); });
  grid.cell = centeredTextCell();
  return grid;
}
}  // namespace

PlanDataTable::PlanDataTable(QList<PlanModel> list) : plans(std::move(list)) {}

QList<platform::GridColumn> PlanDataTable::buildRow(bool withName) {
  QList<platform::GridColumn> columns;
  if (withName) columns.append(column(QStringLiteral("Name"), &PlanModel::plan_usersname));
  for (const PlanColumn& day : kDayColumns)
    columns.append(column(QString::fromLatin1(day.title), day.member));
  return columns;
}
