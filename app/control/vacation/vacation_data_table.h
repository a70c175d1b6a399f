#pragma once

#include "model/class/vacation_model.h"

#include "platform/widgets/data_grid.h"

#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>

// Where a request stands, as its badge shows it.
enum class VacationStatus { refused, pending, waiting, approved };

// The vacation requests as a grid: one row per request in the reply's order, each row carrying its
// request so that a decision started from a row acts on the request shown there, whatever the
// order. The hidden columns of the backend's row (the user id, the zone) are not shown at all.
class VacationDataTable {
 public:
  VacationDataTable() = default;
  explicit VacationDataTable(QList<VacationModel> vacations) : vacations(std::move(vacations)) {}

  QList<VacationModel> vacations;  // in the order of the reply

  // The first rule that holds: a refusal in either decision; both "Pending"; a first approval with
  // the final one "Pending"; anything else, a final approval without a first one included.
  static VacationStatus status(const VacationModel& vacation);
  static QString statusText(VacationStatus status);  // "Refused", "Pending", ...
  // Where a status cell draws its badge: the icon, and the tag with the word beside it, centred
  // together in `cell`.
  struct BadgeParts {
    QRect icon;
    QRect tag;
  };
  static BadgeParts badgeParts(const QRect& cell, const QFontMetrics& metrics, VacationStatus status);
  // A decision cell's colour: red for "Pending" and any refusal, green otherwise.
  static QColor decisionColor(const QString& decision);

  // The shown columns, from "Status" to "Second Decision": the badge drawn with its word, the
  // decisions bold in their colour, every other cell centred.
  static QList<platform::GridColumn> buildRow();
  // The total row: "Total vacations : {count} ", the days summed over every row.
  static platform::GridSummaryRow summaryRow();
  static QString totalText(qint64 days);
};
