/*
 * Sets up the shared weekly plan grid with this page's own controller, title bar and back handler.
 */
#include "view/plan/plan_admin_view.h"

#include "control/plan/plan_grid_con.h"
#include "model/design/myappbar.h"
#include "model/function/page_actions.h"
#include "view/page_controller.h"

// The controller and the bar are made within the base's arguments because PlanGridPage takes both
// at construction.
PlanAdminView::PlanAdminView(AppHost& host, platform::PageContext& context)
    : PlanGridPage(pageController<PlasAdminCon>(host, context),
                   new MyAppBar(host, QStringLiteral("Team Plan"), false), context.pageParent) {
  setObjectName(QStringLiteral("planAdminView"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });
}

QWidget* PlanAdminView::build(AppHost& host, platform::PageContext& context) {
  return new PlanAdminView(host, context);
}
