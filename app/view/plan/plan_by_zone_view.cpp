/*
 * Configures the shared zone list with a title and the route that a chosen zone opens.
 */
#include "view/plan/plan_by_zone_view.h"

#include "platform/state/page_context.h"

PlanByZoneView::PlanByZoneView(AppHost& host, platform::PageContext& context)
    : ZoneWidget(host, context, QStringLiteral("/plansuper"), QStringLiteral("Plan")) {}

QWidget* PlanByZoneView::build(AppHost& host, platform::PageContext& context) {
  return new PlanByZoneView(host, context);
}
