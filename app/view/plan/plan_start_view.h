#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/planstart", "Weekly Plan": the menu of the weekly plans. "My Plan", "Team Plan" and "New Plan"
// (the calendar) open on top; the floating button opens a new plan's form. Its buttons and the back
// gesture go to "/home".
//
// Object names: "planStartView", "planStartTiles", "addNewPlan".
class PlanStartView : public QWidget {
  Q_OBJECT
 public:
  PlanStartView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
