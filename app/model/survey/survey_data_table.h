#pragma once

#include "model/class/survey_model.h"

#include "platform/widgets/data_grid.h"

#include <QList>
#include <QString>
#include <QVariant>

// The grids of doctors: one row per doctor, carrying the doctor itself, and one column per field, in
// this order: "name", "class", "speciality", "pharmacy", "region", "zone", "day", "dayoff",
// "prescribed", "notes". Every cell shows its field's text centred, "null" for a field the doctor
// lacks. The doctor's id is not a column: it travels in the row.

// The column names, as the backend's fields are known on the screens.
const QStringList& doctorColumnNames();
// The columns with their titles (the prescribing status titled `prescribedTitle`); `greyNoNotes`
// draws a note that reads exactly "No Notes" in grey.
QList<platform::GridColumn> doctorGridColumns(const QString& prescribedTitle, bool greyNoNotes);

// The doctors of one region on "/table". A region runs to tens of thousands of doctors: a table is
// made on a worker and handed over whole.
class SurveyDataTable {
 public:
  explicit SurveyDataTable(const QList<SurveyModel>& doctors = {});

  // One row per doctor, carrying the doctor, in the reply's order, as the grid takes them; each
  // doctor is held there alone (a region's run to tens of thousands, and a list of them beside
  // would hold each twice).
  platform::GridRows gridRows;
  qsizetype size() const { return gridRows.size(); }
  const SurveyModel& doctor(qsizetype row) const;

  // The cells of the rows: titled "Dr Name", "Class", "Speciality", "Pharmacy", "Region", "Zone",
  // "Clinic Time", "Day Off", "Dr's Status", "Notes".
  static QList<platform::GridColumn> buildRow();
};
