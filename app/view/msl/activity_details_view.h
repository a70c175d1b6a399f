#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class ActivityDetailsCon;
class AppHost;
class HandlingWidget;
class PageScaffold;
class QMenu;
namespace platform {
class DataGrid;
class PageContext;
}  // namespace platform

// "/ActivityDetailsView", "Activity Details": every MSL activity in a grid, with the totals under
// it. MSL staff add activities with the floating button; a tap on a row opens, for the author of
// that row's activity only, the menu "Edit" / "Delete", which acts on the activity shown in that
// row, whatever the order of the rows.
//
// Object names: "activityDetailsView", "activityState" (the request state), "activityGrid",
// "addActivity", "activityRowMenu" with the actions "activityEdit" and "activityDelete". With the
// keyboard, Enter, Space or the menu key on the current row opens its menu.
class ActivityDetailsView : public QWidget {
  Q_OBJECT
 public:
  ActivityDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  // The line under the rows for `activities` (ActivityModel items).
  static QString summaryText(const QVariantList& activities);
  // The menu of a tap on the row showing `record`: none (nullptr) when the user did not add it.
  QMenu* openRowMenu(const QVariant& record, const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The grid's columns, totals and rows, and the floating button, once the frame is on screen.
  void finishBuild(AppHost& host, PageScaffold* scaffold);
  void refresh();

  AppHost& m_host;
  QPointer<ActivityDetailsCon> m_controller;
  HandlingWidget* m_state;
  platform::DataGrid* m_grid;
};
