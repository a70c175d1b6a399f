#pragma once

#include "control/crud/api_request.h"

// The vacation requests' calls of the backend, each with its fields in the order they are sent; all
// in the tenant's database but the leader list, which is in "users".
namespace vacation_requests {

// vacation/vacationview.php: "userID". A field user's own requests.
ApiRequest ownRequests(const QString& userId);
// vacation/vacationviewadmin.php: "zone". The requests of a zone leader's zone.
ApiRequest requestsOfZone(const QString& zone);
// vacation/vacation_view_by_zone.php, no field of its own: every request of the tenant.
ApiRequest allRequests();
// vacation/action_vacation.php: "vacationID", "actionOn" (the decision's column), "actionDo" (its text).
ApiRequest decide(const QString& vacationId, const QString& actionOn, const QString& actionDo);

}  // namespace vacation_requests
