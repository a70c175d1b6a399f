#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class NewPlanCon;
class QStackedWidget;
namespace platform {
class MonthCalendar;
class PageContext;
}  // namespace platform

// A tab of the Plan screen ("My Plan", "Team Plan"): the month calendar of every plan, weeks from
// Saturday, with the waiting indicator while the plans load. A long press on a day but a Friday opens
// "Add Plan" for that day.
//
// Object names: "planCalendarPage", "monthCalendar" (and its own), "addPlanDialog" with
// "addPlanDate", "addPlanRegion", "addPlanButton".
class PlanCalendarPage : public QWidget {
  Q_OBJECT
 public:
  PlanCalendarPage(AppHost& host, NewPlanCon* controller, QWidget* parent = nullptr);

  platform::MonthCalendar* calendar() const { return m_calendar; }
  // The long press on `day` (invalid: no day), as the calendar reports it.
  void longPress(QDate day);

 private:
  void rebuild();
  void showAddDialog();

  AppHost& m_host;
  QPointer<NewPlanCon> m_controller;
  QStackedWidget* m_stack = nullptr;
  platform::MonthCalendar* m_calendar = nullptr;
};

// "/MyPlanView" and "/TeamPlanView" of the Plan screen's own navigator.
class MyPlanView : public PlanCalendarPage {
  Q_OBJECT
 public:
  using PlanCalendarPage::PlanCalendarPage;
  static QWidget* build(AppHost& host, platform::PageContext& context);
};

class TeamPlanView : public PlanCalendarPage {
  Q_OBJECT
 public:
  using PlanCalendarPage::PlanCalendarPage;
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
