#pragma once

#include "control/crud/api_request.h"

// The home screen's calls of the backend, each with its fields in the order they are sent. The
// session refresh is the session's own (session_requests::profile).
namespace home_requests {

// contact/contactus.php in the tenant's database: "toEmail", "message", "userID", "userName"
// (the first word of the user's name), "type" (the kind of message in lower case).
ApiRequest contactUs(const QString& toEmail, const QString& message, const QString& userId,
                     const QString& userName, const QString& type);

}  // namespace home_requests
