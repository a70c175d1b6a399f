#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class VacationInsertCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/vacationinsert", "New Vacation": the days, the start date (from the date picker; the end date
// shows under it once it can be computed), the reason, the leaders to tell and "Add New Vacation".
//
// Object names: "vacationInsert", "vacationDaysField", "vacationStartField", "vacationEndField",
// "vacationReasonMenu", "vacationLeadersMenu", "submitVacation" (the button).
class VacationInsert : public QWidget {
  Q_OBJECT
 public:
  VacationInsert(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildForm();
  void rebuildEnd();

  AppHost& m_host;
  QPointer<VacationInsertCon> m_controller;
  platform::Section* m_end = nullptr;
};
