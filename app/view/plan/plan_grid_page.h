#pragma once

#include <QPointer>
#include <QWidget>

class HandlingWidget;
class PlanGridCon;
namespace platform {
class DataGrid;
}

// The page of a grid of weekly plans (a zone's, the own zone's, the team's): the app bar, the
// banner, and the grid area, which shows the waiting indicator while the plans load, the no-data
// picture when they did not, and the grid (also empty) over them. Every build asks for the plans
// again. The name column stays in place when the grid scrolls sideways.
//
// Object names: "planGridPage", "planBanner", "dataGrid" (and the grid's own).
class PlanGridPage : public QWidget {
  Q_OBJECT
 public:
  PlanGridPage(PlanGridCon* controller, QWidget* appBar, QWidget* parent = nullptr);

  platform::DataGrid* grid() const { return m_grid; }
  HandlingWidget* handling() const { return m_handling; }

 private:
  void rebuild();

  QPointer<PlanGridCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::DataGrid* m_grid = nullptr;
};
