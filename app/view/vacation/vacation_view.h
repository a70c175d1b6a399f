#pragma once

#include "model/class/vacation_model.h"
#include "model/design/row_popup_menu.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class PageScaffold;
class VacationViewcon;
class QPlainTextEdit;
namespace platform {
class DataGrid;
class PageContext;
}  // namespace platform

// "/vacationview": the vacation requests in a grid with their status badges, the decisions in
// their colours and the total of days under the rows. To everybody but field users a tap on a row,
// or Enter on the selected one, opens "Approve" / "Refuse" for the request shown there; "Refuse"
// asks for the reason first. The floating button opens the request form. Buttons and the back
// gesture go to "/home".
//
// Object names: "vacationView", "dataGrid" (and the grid's own), "addNewVacation", "rowPopupMenu"
// with "rowPopupMenu_approve", "rowPopupMenu_refuse"; the reason dialog "refuseReasonDialog" with
// "refuseReasonField", "refuseReasonSubmit", "refuseReasonCancel".
class VacationView : public QWidget {
  Q_OBJECT
 public:
  VacationView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  HandlingWidget* handling() const { return m_handling; }
  RowPopupMenu* rowMenu() const { return m_menu; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGrid();
  void finishBuild(AppHost& host, PageScaffold* scaffold);
  void rebuild();
  void openRowMenu(const VacationModel& vacation, QPoint globalPos);
  void showRefuseDialog(const VacationModel& vacation);

  AppHost& m_host;
  QPointer<VacationViewcon> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::DataGrid* m_grid = nullptr;
  QPointer<RowPopupMenu> m_menu;
  QPoint m_lastTap;
};
