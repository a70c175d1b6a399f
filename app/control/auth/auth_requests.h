#pragma once

#include "control/crud/api_request.h"

// The account pages' calls of the backend, each with its fields in the order they are sent.
namespace auth_requests {

// auth/new_sign_in.php in "users": "email", "password".
ApiRequest signIn(const QString& email, const QString& password);

}  // namespace auth_requests
