#pragma once

#include <QWidget>

class AppHost;
class QPushButton;
namespace platform {
class NestedNavigator;
class PageContext;
}  // namespace platform

// "/PlanStartView2", "Plan": the calendar plans in two tabs, "My Plan" and "Team Plan", whose pages
// ("/MyPlanView", "/TeamPlanView") open in a navigator of its own (id 1); both show the same
// plans. Its buttons and the back gesture go to "/home".
//
// Object names: "planStartView2", "planTabMy", "planTabTeam", "nestedNavigator".
class PlanStartView2 : public QWidget {
  Q_OBJECT
 public:
  PlanStartView2(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  platform::NestedNavigator* navigator() const { return m_navigator; }

 private:
  platform::NestedNavigator* m_navigator = nullptr;
};
