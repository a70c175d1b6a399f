/*
 * Turns typed values into ApiRequest objects for the account endpoints; nothing is sent here. Each
 * builder starts from users(), which sets the path and the database name, then appends its name
 * and value pairs with add(). The controllers pass the result to CrudUpdate.
 */
#include "control/auth/auth_requests.h"

namespace auth_requests {

namespace {
// The field list starts empty, so the order of the add() calls that follow is the order of the
// fields.
ApiRequest users(const char* path) {
  return ApiRequest{QString::fromLatin1(path), {}, QStringLiteral("users")};
}
// Names go through Latin-1 and must stay within it; values are QStrings and may hold any text,
// such as Arabic zone names.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}
}  // namespace

ApiRequest signIn(const QString& email, const QString& password) {
  ApiRequest request = users("auth/new_sign_in.php");
  add(request, "email", email);
  add(request, "password", password);
  return request;
}

ApiRequest signUp(const QString& email, const QString& password, const QString& creation) {
  ApiRequest request = users("auth/signup.php");
  add(request, "email", email);
  add(request, "password", password);
  add(request, "creation", creation);
  return request;
}

ApiRequest resendCode(const QString& email) {
  ApiRequest request = users("auth/resend_code.php");
  add(request, "email", email);
  return request;
}

ApiRequest submitOtp(const QString& email, const QString& otp) {
  ApiRequest request = users("auth/submit_otp.php");
  add(request, "email", email);
  add(request, "otp", otp);
  return request;
}

ApiRequest returnPassword(const QString& email) {
  ApiRequest request = users("auth/returnpassword.php");
  add(request, "email", email);
  return request;
}

// The key "adress" is the name that goes out with the request; respelling it here would change
// what the backend receives.
ApiRequest updateInfo(const PersonalInfo& info) {
  ApiRequest request = users("auth/update_info.php");
  add(request, "id", info.id);
  add(request, "username", info.username);
  add(request, "birth", info.birth);
  add(request, "hiring", info.hiring);
  add(request, "position", info.position);
  add(request, "zone", info.zone);
  add(request, "phone", info.phone);
  add(request, "adress", info.adress);
  add(request, "creation", info.creation);
  return request;
}

}  // namespace auth_requests
