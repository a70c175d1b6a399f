#pragma once

#include "control/crud/api_request.h"

// The report database's calls of the backend, each with its fields in the order they are sent;
// all in the tenant's database.
namespace database_requests {

// report/dailyreportbynameadmin.php: "zone". The users of the zone with their last report.
ApiRequest usersOfZone(const QString& zone);

// report/data_by_id.php: "id" (the user), "date" (the month, "MMM, yyyy"). The user's reports of
// that month.
ApiRequest reportsOfMonth(const QString& userId, const QString& month);

// report/database_by_date.php: "usersid". The months in which the user has reports, each row's
// "formatted_date".
ApiRequest monthsWithReports(const QString& userId);

// report/deletereport.php: "reportid".
ApiRequest deleteReport(const QString& reportId);

// report/dailyreportbyzonesuper.php, no field of its own: one report row per zone that has reports.
ApiRequest zonesWithReports();

}  // namespace database_requests
