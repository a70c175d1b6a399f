#pragma once

#include "view/plan/plan_grid_page.h"

class AppHost;
namespace platform {
class PageContext;
}

// "/planadmin": "Team Plan", the weekly plans of the signed-in user's own zone; its buttons and the back
// gesture go to "/home".
class PlanAdminView : public PlanGridPage {
  Q_OBJECT
 public:
  PlanAdminView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
