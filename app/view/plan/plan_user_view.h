#pragma once

#include "model/class/plan_model.h"
#include "model/design/row_popup_menu.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class PlanUserViewCon;
namespace platform {
class DataGrid;
class PageContext;
}  // namespace platform

// "/planuserview", "My Plan": the user's own weekly plans under the eight-week note. A tap on a row,
// or Enter on the selected one, opens "Edit" / "Delete" for the plan shown in that row; the
// floating button opens a new plan's form.
//
// Object names: "planUserView", "planBanner", "dataGrid", "addNewPlan", "rowPopupMenu" with
// "rowPopupMenu_1" (Edit) and "rowPopupMenu_2" (Delete).
class PlanUserView : public QWidget {
  Q_OBJECT
 public:
  PlanUserView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  RowPopupMenu* rowMenu() const { return m_menu; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void openRowMenu(const PlanModel& plan, QPoint globalPos);

  QPointer<PlanUserViewCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::DataGrid* m_grid = nullptr;
  QPointer<RowPopupMenu> m_menu;
  QPoint m_lastTap;
};
