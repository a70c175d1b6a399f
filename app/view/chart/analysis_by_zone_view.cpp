/*
 * Hands ZoneWidget the route "/AnalysisByName" and a fixed title; the list and how its entries
 * react come from that base class.
 */
#include "view/chart/analysis_by_zone_view.h"

#include "platform/state/page_context.h"

AnalysisByZoneView::AnalysisByZoneView(AppHost& host, platform::PageContext& context)
    : ZoneWidget(host, context, QStringLiteral("/AnalysisByName"), QStringLiteral("Analysis By Zone")) {}

QWidget* AnalysisByZoneView::build(AppHost& host, platform::PageContext& context) {
  return new AnalysisByZoneView(host, context);
}
