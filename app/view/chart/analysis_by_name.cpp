/*
 * Hands NameWidget the route "/AnalysisDetailsView" and leaves its last setting empty; the list
 * and its behaviour come from that base.
 */
#include "view/chart/analysis_by_name.h"

#include "platform/state/page_context.h"

AnalysisByName::AnalysisByName(AppHost& host, platform::PageContext& context)
    : NameWidget(host, context, QStringLiteral("/AnalysisDetailsView"), std::nullopt) {}

QWidget* AnalysisByName::build(AppHost& host, platform::PageContext& context) {
  return new AnalysisByName(host, context);
}
