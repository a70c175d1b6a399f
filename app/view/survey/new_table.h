#pragma once

#include "view/survey/doctor_grid.h"

#include <QPointer>
#include <QWidget>

class AppHost;
class SurveyDetailView;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/table": the doctors of one region ({"survey_region": text}) in a grid, the waiting spinner while
// they load or one is deleted. The row popup of a doctor of the user's own zone edits it (the grid
// reloads when the form closes with "done"), analyses it or deletes it after asking.
//
// Object names: "newTable", "doctorsLoading", "doctorGrid", "addDoctorButton".
class NewTable : public QWidget {
  Q_OBJECT
 public:
  NewTable(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  // The grid shown, once the doctors have loaded.
  DoctorGrid* doctorGrid() const;

 private:
  void rebuild();
  DoctorGrid::Options gridOptions() const;
  void prepareGrid();
  // The grid for the rows just loaded: the one made while they loaded, or a new one.
  QWidget* takeGrid();

  AppHost& m_host;
  QPointer<SurveyDetailView> m_controller;
  platform::Section* m_body;
  QPointer<DoctorGrid> m_ready;  // made while the doctors load, no rows in it yet
};
