#pragma once

#include "control/crud/api_request.h"

// The help requests' calls of the backend, in the tenant's database.
namespace needs_requests {

// needs/new_needs_for_user.php: "userName". The requests a representative raised.
ApiRequest raisedBy(const QString& userName);

// needs/new_needs.php: "userID" (the user's own topic, "user" + id). The requests addressed to
// the user.
ApiRequest addressedTo(const QString& userTopic);

// needs/needsupdate.php: "notificationID". Marks one request as done.
ApiRequest markDone(const QString& notificationId);

}  // namespace needs_requests
