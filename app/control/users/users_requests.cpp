/*
 * Builds the profile edit request: users() starts it with an empty field list, and add() appends
 * one field at a time, so the order of the calls in profileEdit() is the order of the fields.
 */
#include "control/users/users_requests.h"

namespace users_requests {

namespace {
ApiRequest users(const char* path) {
  return ApiRequest{QString::fromLatin1(path), {}, QStringLiteral("users")};
}
// Appends without looking for the name, so a name added twice would be listed twice.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}
}  // namespace

ApiRequest profileEdit(const ProfileEdit& edit) {
  ApiRequest request = users("users/profileedit.php");
  add(request, "username", edit.username);
  add(request, "birth", edit.birth);
  add(request, "hiring", edit.hiring);
  add(request, "zone", edit.zone);
  add(request, "adress", edit.adress);
  add(request, "phone", edit.phone);
  add(request, "email", edit.email);
  add(request, "imagename", edit.imagename);
  add(request, "id", edit.id);
  return request;
}

}  // namespace users_requests
