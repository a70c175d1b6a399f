#pragma once

#include "model/class/plan_model.h"

#include "platform/widgets/data_grid.h"

#include <QList>
#include <QString>

// The weekly plans as a grid: one row per plan in the reply's order, each row carrying its plan so
// that an action started from a row acts on the plan shown there, whatever the order.
class PlanDataTable {
 public:
  PlanDataTable() = default;
  explicit PlanDataTable(QList<PlanModel> plans);

  QList<PlanModel> plans;  // in the order of the reply, one grid row each
  // The grid's shown columns, each cell centred: "Name" (unless `withName` is false), "Date" and the
  // six working days. The plan id is never shown: each row carries its plan.
  static QList<platform::GridColumn> buildRow(bool withName = true);
};
