/*
 * Gives the shared grid page the team's controller and a fixed title; the base class lays out the
 * page, starts the load and follows the controller's updates.
 */
#include "view/plan/plan_team_view.h"

#include "control/plan/plan_grid_con.h"
#include "model/design/myappbar.h"
#include "view/page_controller.h"

PlanTeamView::PlanTeamView(AppHost& host, platform::PageContext& context)
    : PlanGridPage(pageController<PlasTeamViewCon>(host, context),
                   new MyAppBar(host, QStringLiteral("Team Plan"), true), context.pageParent) {
  setObjectName(QStringLiteral("planTeamView"));
}

QWidget* PlanTeamView::build(AppHost& host, platform::PageContext& context) {
  return new PlanTeamView(host, context);
}
