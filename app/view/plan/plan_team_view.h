#pragma once

#include "view/plan/plan_grid_page.h"

class AppHost;
namespace platform {
class PageContext;
}

// "/planteamview": "Team Plan", the weekly plans of the signed-in user's team; back returns to the screen
// below.
class PlanTeamView : public PlanGridPage {
  Q_OBJECT
 public:
  PlanTeamView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
