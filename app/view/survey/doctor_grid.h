#pragma once

#include "model/class/survey_model.h"

#include "platform/widgets/data_grid.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppHost;

// What the row popup of a doctor grid leads to; each is given the doctor of the row.
struct DoctorRowActions {
  std::function<void(const SurveyModel&)> edit;      // "Edit"
  std::function<void(const SurveyModel&)> analysis;  // "Analysis"
  std::function<void(const SurveyModel&)> remove;    // "Delete", once confirmed
};

// The grid of doctors of "/table" and of the search results: the doctors' columns with "Dr Name"
// frozen, rows highlighted under the pointer, sorting by a header tap. A tap on a row of a doctor of
// the user's own zone (or Enter on the current row) opens the row popup at the tap: "Edit",
// "Analysis" and, in red, "Delete"; a doctor of another zone offers nothing. The popup acts on the
// doctor of the row tapped, whatever order the grid shows.
//
// Object names: "doctorGrid" (the platform grid inside: "dataGrid"), the popup "doctorRowMenu"
// with the actions "rowEdit", "rowAnalysis", "rowDelete".
class DoctorGrid : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QList<platform::GridColumn> columns;
    // SurveyModel records; a long list made ready on a worker (GridRows::prepare), so that the
    // grid takes it in one step.
    platform::GridRows rows;
    QString userZone;
    bool resizable = false;
    bool summary = false;  // "Search results: {count} doctors" under the rows
    DoctorRowActions actions;
  };
  explicit DoctorGrid(Options options, QWidget* parent = nullptr);

  platform::DataGrid* grid() const { return m_grid; }
  // The popup of `doctor` at `globalPos`; null (and nothing shown) for a doctor of another zone.
  QMenu* openRowMenu(const SurveyModel& doctor, const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Options m_options;
  platform::DataGrid* m_grid;
};

// "Analysis": opens the doctor's visit analysis on top ({"drid", "name"}).
void openDoctorAnalysis(AppHost& host, const SurveyModel& doctor);

// Asks whether to delete `doctor`: "Are you sure to delete <name> from survey?", as the title or,
// under the title "Attention !!", as the text; "Yes" runs `onYes`, "No" dismisses the snackbars.
void confirmDoctorDeletion(AppHost& host, const SurveyModel& doctor, bool questionAsTitle,
                           std::function<void()> onYes);
