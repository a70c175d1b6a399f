#pragma once

#include "control/crud/api_request.h"

// The weekly plans' calls of the backend, each with its fields in the order they are sent; all in
// the tenant's database.
namespace plan_requests {

// plan/plantadmin.php: "zone". The weekly plans of the zone.
ApiRequest plansOfZone(const QString& zone);

// plan/planteamview.php: "usersid", "zone". The weekly plans of the user's team.
ApiRequest plansOfTeam(const QString& userId, const QString& zone);

// plan/planuserview.php: "usersid". The user's own weekly plans.
ApiRequest plansOfUser(const QString& userId);

}  // namespace plan_requests
