/*
 * Builds the session's two backend requests without sending them; both name "users" as the third
 * member, where the help requests in needs_requests pass none.
 */
#include "control/myservice/session_requests.h"

namespace session_requests {

ApiRequest profile(const QString& id) {
  ApiRequest request{QStringLiteral("users/profile.php"), {}, QStringLiteral("users")};
  request.fields.append({QStringLiteral("id"), id});
  return request;
}

// The three texts are passed on unchecked, and their shared type lets swapped arguments compile.
ApiRequest sessionStart(const QString& date, const QString& version, const QString& id) {
  ApiRequest request{QStringLiteral("auth/enter.php"), {}, QStringLiteral("users")};
  request.fields.append({QStringLiteral("date"), date});
  request.fields.append({QStringLiteral("version"), version});
  request.fields.append({QStringLiteral("id"), id});
  return request;
}

}  // namespace session_requests
