#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class AppHost;
class FieldDetailsCon;
class HandlingWidget;
class QMenu;
namespace platform {
class DataGrid;
class PageContext;
class Section;
}  // namespace platform

// "/FieldDetailsView", titled with the author's name: his field reports of one date group in a
// grid, under the date choice ("Change Date"). A tap on a row opens "Edit" / "Delete" for the
// report's author only.
//
// Object names: "fieldDetailsView", "fieldState", "fieldDateMenu", "fieldGrid", "fieldRowMenu" with
// "fieldEdit" and "fieldDelete". Enter, Space or the menu key on the current row opens its menu.
class FieldDetailsView : public QWidget {
  Q_OBJECT
 public:
  FieldDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  QMenu* openRowMenu(const QVariant& record, const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  QWidget* buildDateChoice();

  QPointer<FieldDetailsCon> m_controller;
  HandlingWidget* m_state;
  platform::Section* m_choice;
  platform::DataGrid* m_grid;
};
