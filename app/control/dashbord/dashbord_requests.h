#pragma once

#include "control/crud/api_request.h"

// Users management's calls of the backend, each with its fields in the order they are sent. Every
// one addresses the database "users".
namespace dashbord_requests {

// dashbord/dashbord.php: "co" (the tenant); every user of the firm.
ApiRequest firmUsers(const QString& company);
// dashbord/mini_dashboard.php: "zone" (the leader's), "co" (the tenant).
ApiRequest zoneUsers(const QString& zone, const QString& company);
// dashbord/approve.php: "id"; activates the account.
ApiRequest approve(const QString& id);
// dashbord/deactive.php: "id"; deactivates the account (also the deletion of the own account).
ApiRequest deactivate(const QString& id);
// dashbord/deleteuser.php: "id", "imagename" (the photo's file name, "null" when there is none).
ApiRequest deleteUser(const QString& id, const QString& imagename);
// dashbord/upgrade.php: "id", "position", "rule".
ApiRequest upgrade(const QString& id, const QString& position, const QString& rule);

}  // namespace dashbord_requests
