/*
 * Describes the doctor grid from a single table, kColumns, which ties each column's name and title
 * to a SurveyModel member. doctorColumnNames and doctorGridColumns both walk it in order, so a
 * name's index is also its column's index. SurveyDataTable prepares the rows once, and the column
 * readers take their text from the record they are handed.
 */
#include "model/survey/survey_data_table.h"

#include "model/design/centered_text_cell.h"
#include "model/theme/app_colors.h"

#include "platform/widgets/typed_items.h"

#include <QFontMetrics>
#include <QPainter>

#include <optional>

namespace {
using Field = std::optional<QString> SurveyModel::*;

struct Column {
  const char* name;
  const char* title;
  Field field;
};

// The order here is the order of the grid, and a new entry reaches both the names and the columns.
// A null title marks the column whose title the caller supplies.
const Column kColumns[] = {
    {"name", "Dr Name", &SurveyModel::surveyName},
    {"class", "Class", &SurveyModel::surveyClass},
    {"speciality", "Speciality", &SurveyModel::surveySpeciality},
    {"pharmacy", "Pharmacy", &SurveyModel::surveyPharmacy},
    {"region", "Region", &SurveyModel::surveyRegion},
    {"zone", "Zone", &SurveyModel::surveyZone},
    {"day", "Clinic Time", &SurveyModel::surveyDay},
    {"dayoff", "Day Off", &SurveyModel::surveyOff},
    {"prescribed", nullptr, &SurveyModel::surveyPrescribed},
    {"notes", "Notes", &SurveyModel::surveyNotes},
};

// "No Notes" in grey, any other text in the grid's own colour (the pen it is given).
platform::GridCell notesCell() {
  platform::GridCell cell = centeredTextCell();
  cell.paint = [](QPainter* painter, const QRect& rect, const QVariant& value, const QVariant&) {
    const QString text = value.toString();
    if (text == QLatin1String("No Notes")) painter->setPen(QColor::fromRgba(AppColors::kGrey));
    // Shortened to the cell's width by hand, because drawText with these flags adds no ellipsis of
    // its own.
    const QString shown = QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
  };
  return cell;
}
}  // namespace

const QStringList& doctorColumnNames() {
  // Built at the first call and kept for the life of the program, which is what makes returning a
  // reference valid.
  static const QStringList names = [] {
    QStringList list;
    for (const Column& column : kColumns) list << QLatin1String(column.name);
    return list;
  }();
  return names;
}

QList<platform::GridColumn> doctorGridColumns(const QString& prescribedTitle, bool greyNoNotes) {
  QList<platform::GridColumn> columns;
  for (const Column& column : kColumns) {
    const Field field = column.field;
    platform::GridColumn grid;
    grid.title = column.title ? QLatin1String(column.title) : prescribedTitle;
    grid.value = platform::reading<SurveyModel>([field](const SurveyModel& doctor) {
      // An absent text reads "null", while one that is present but empty stays empty.
      return QVariant((doctor.*field).value_or(QStringLiteral("null")));
    });
    // Recognised by its member and not by its title, so retitling the column leaves the grey text
    // working.
    const bool notes = field == &SurveyModel::surveyNotes;
    grid.cell = notes && greyNoNotes ? notesCell() : centeredTextCell();
    columns.append(grid);
  }
  return columns;
}

SurveyDataTable::SurveyDataTable(const QList<SurveyModel>& doctors)
    : gridRows(platform::GridRows::prepare(platform::itemsOf(doctors))) {}

// The index goes straight to the prepared records, so it must be the position of an existing one.
const SurveyModel& SurveyDataTable::doctor(qsizetype row) const {
  return platform::itemAs<SurveyModel>(gridRows.records().at(row));
}

QList<platform::GridColumn> SurveyDataTable::buildRow() {
  return doctorGridColumns(QStringLiteral("Dr's Status"), true);
}
