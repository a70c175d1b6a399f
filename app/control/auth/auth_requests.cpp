#include "control/auth/auth_requests.h"

namespace auth_requests {

ApiRequest signIn(const QString& email, const QString& password) {
  ApiRequest request{QStringLiteral("auth/new_sign_in.php"), {}, QStringLiteral("users")};
  request.fields.append({QStringLiteral("email"), email});
  request.fields.append({QStringLiteral("password"), password});
  return request;
}

}  // namespace auth_requests
