#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class MrDailyreportByDateCon;
class PageScaffold;
class RowPopupMenu;
namespace platform {
class DataGrid;
class PageContext;
}  // namespace platform

// "/DatabaseDetailsView": one user's reports of one month in a grid (see MrDailyreportByDateCon
// for the arguments), late entries' timestamps in the late colour, the number of calls under the
// rows. "Change Date" picks another month with reports. A tap on a row, or Enter on the selected
// row, opens the row's menu at the tap: "Edit", "Analysis", "Delete" on the user's own rows,
// "Analysis" on any other. Field users get a floating button that opens the report form. The grid
// is built on the turns after the page (see platform::buildPartsLater): null until then.
//
// Object names: "databaseDetailsView", "monthMenu", "dataGrid" (and the grid's own),
// "addNewCall", "rowPopupMenu" with "rowPopupMenu_Edit", "rowPopupMenu_Analysis",
// "rowPopupMenu_Delete".
class DatabaseDetailsView : public QWidget {
  Q_OBJECT
 public:
  DatabaseDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  // The menu open over the grid; null when none is.
  RowPopupMenu* rowMenu() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildMonthChoice();
  void buildGrid();
  void finishBuild(AppHost& host, PageScaffold* scaffold);
  void rebuild();
  void openRowMenu(int report, QPoint globalPos);
  void repaintTimestamps();

  AppHost& m_host;
  QPointer<MrDailyreportByDateCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::DataGrid* m_grid = nullptr;
  QPointer<RowPopupMenu> m_menu;
  int m_shownGeneration = -1;
  QPoint m_lastTap;
};
