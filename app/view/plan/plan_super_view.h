#pragma once

#include "view/plan/plan_grid_page.h"

class AppHost;
namespace platform {
class PageContext;
}

// "/plansuper": the weekly plans of the zone given as the argument "zone", titled with its name; the back
// button and gesture return to the zone list.
class PlanSuperView : public PlanGridPage {
  Q_OBJECT
 public:
  PlanSuperView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
