#pragma once

#include "control/crud/api_request.h"

// The report analyses' calls of the backend, in the tenant's database.
namespace chart_requests {

// survey/dr_analysis.php: "drid". Every report on the doctor, earliest visit first.
ApiRequest doctorVisits(const QString& doctorId);

// report/new_med_rep_chart.php: "id". The user's reports of the last six months.
ApiRequest userReports(const QString& userId);

}  // namespace chart_requests
