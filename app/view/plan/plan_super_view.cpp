/*
 * Gives the shared grid page the controller for one zone and an app bar titled from the "zone"
 * page argument; without that argument the title is empty.
 */
#include "view/plan/plan_super_view.h"

#include "control/plan/plan_grid_con.h"
#include "model/design/myappbar.h"
#include "view/page_controller.h"

PlanSuperView::PlanSuperView(AppHost& host, platform::PageContext& context)
    : PlanGridPage(
          pageController<PlanSuperCon>(host, context),
          new MyAppBar(host, context.arguments.toMap().value(QStringLiteral("zone")).toString(), true),
          context.pageParent) {
  setObjectName(QStringLiteral("planSuperView"));
}

QWidget* PlanSuperView::build(AppHost& host, platform::PageContext& context) {
  return new PlanSuperView(host, context);
}
