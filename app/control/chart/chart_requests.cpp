/*
 * Builds each report call as a plain ApiRequest with one id field and no database, which the
 * sending helper fills in.
 */
#include "control/chart/chart_requests.h"

namespace chart_requests {

ApiRequest doctorVisits(const QString& doctorId) {
  return ApiRequest{
      QStringLiteral("survey/dr_analysis.php"), {{QStringLiteral("drid"), doctorId}}, std::nullopt};
}

ApiRequest userReports(const QString& userId) {
  return ApiRequest{
      QStringLiteral("report/new_med_rep_chart.php"), {{QStringLiteral("id"), userId}}, std::nullopt};
}

}  // namespace chart_requests
