#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class AppHost;
class AssessmentDetailsCon;
class HandlingWidget;
class PageScaffold;
class QMenu;
namespace platform {
class DataGrid;
class PageContext;
class Section;
}  // namespace platform

// "/AssessmentDetailsView", "Assessment": the assessments of one quartile in a grid, under the
// quartile choice ("Change Quartile"). The position "MSL" adds with the floating button, and a tap
// on any row opens "Edit" / "Delete" for it; every other user browses.
//
// Object names: "assessmentDetailsView", "assessmentState", "quartileMenu", "assessmentGrid",
// "addAssessment", "assessmentRowMenu" with "assessmentEdit" and "assessmentDelete". Enter, Space or
// the menu key on the current row opens its menu. The grid's columns and rows, and the choice, come
// on the turns after the page (see platform::buildPartsLater).
class AssessmentDetailsView : public QWidget {
  Q_OBJECT
 public:
  AssessmentDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::DataGrid* grid() const { return m_grid; }
  // The menu of a tap on the row showing `record`: none (nullptr) for a user who may not change it.
  QMenu* openRowMenu(const QVariant& record, const QPoint& at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finishBuild(AppHost& host, PageScaffold* scaffold);
  void refresh();
  QWidget* buildQuartileChoice();

  AppHost& m_host;
  QPointer<AssessmentDetailsCon> m_controller;
  HandlingWidget* m_state;
  platform::Section* m_choice;
  platform::DataGrid* m_grid;
};
