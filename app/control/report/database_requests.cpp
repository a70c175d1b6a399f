/*
 * Builds the report database's requests as plain values; nothing is sent here, and the caller
 * hands the result to the request layer.
 */
#include "control/report/database_requests.h"

namespace database_requests {

namespace {
// The empty third member keeps a request in the tenant's database; report_requests::leaders fills
// that same member with "users" to reach another.
ApiRequest request(const char* path, platform::FormFields fields = {}) {
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest usersOfZone(const QString& zone) {
  return request("report/dailyreportbynameadmin.php", {{QStringLiteral("zone"), zone}});
}

ApiRequest reportsOfMonth(const QString& userId, const QString& month) {
  return request("report/data_by_id.php", {{QStringLiteral("id"), userId}, {QStringLiteral("date"), month}});
}

ApiRequest monthsWithReports(const QString& userId) {
  return request("report/database_by_date.php", {{QStringLiteral("usersid"), userId}});
}

ApiRequest deleteReport(const QString& reportId) {
  return request("report/deletereport.php", {{QStringLiteral("reportid"), reportId}});
}

ApiRequest zonesWithReports() { return request("report/dailyreportbyzonesuper.php"); }

}  // namespace database_requests
