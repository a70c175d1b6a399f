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

// vacation/vacationinsert.php: a new request, its fields in the order the form sends them.
struct NewVacation {
  QString days;
  QString reason;
  QString from;  // "yyyy-M-d", as picked
  QString to;    // "yyyy-MM-dd"; empty when none was computed
  QString usersid;
  QString usersname;
  QString zone;
  QString timeStamp;  // the network time, "yyyy-MM-dd HH:mm:ss"
};
ApiRequest insert(const NewVacation& vacation);
// vacation/get_leader_for_vacation.php in "users": "company". The leaders a request may name.
ApiRequest leaders(const QString& company);

}  // namespace vacation_requests
