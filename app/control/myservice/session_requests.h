#pragma once

#include "control/crud/api_request.h"

// The session's calls of the backend, each with its fields in the order they are sent: the user's
// row (the start-up approval check and the session refresh) and the start of a session.
namespace session_requests {

// users/profile.php in "users": "id" (the session's "id" in its text form).
ApiRequest profile(const QString& id);
// auth/enter.php in "users": "date" (network time), "version", "id".
ApiRequest sessionStart(const QString& date, const QString& version, const QString& id);

}  // namespace session_requests
