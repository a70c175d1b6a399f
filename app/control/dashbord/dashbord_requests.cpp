/*
 * Builds the requests of the dashboard as plain data, one function for each backend script, and
 * sends nothing. Each function starts from the shared base that users makes and appends its form
 * fields in a fixed order through add.
 */
#include "control/dashbord/dashbord_requests.h"

namespace dashbord_requests {

namespace {
// Starts with an empty field list, which add then fills. The path is read as Latin-1, so it has to
// stay within that character set.
ApiRequest users(const char* path) {
  return ApiRequest{QString::fromLatin1(path), {}, QStringLiteral("users")};
}
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}
}  // namespace

ApiRequest firmUsers(const QString& company) {
  ApiRequest request = users("dashbord/dashbord.php");
  add(request, "co", company);
  return request;
}

ApiRequest zoneUsers(const QString& zone, const QString& company) {
  ApiRequest request = users("dashbord/mini_dashboard.php");
  add(request, "zone", zone);
  add(request, "co", company);
  return request;
}

ApiRequest approve(const QString& id) {
  ApiRequest request = users("dashbord/approve.php");
  add(request, "id", id);
  return request;
}

// Carries the same single field as approve; the path alone tells the two requests apart.
ApiRequest deactivate(const QString& id) {
  ApiRequest request = users("dashbord/deactive.php");
  add(request, "id", id);
  return request;
}

ApiRequest deleteUser(const QString& id, const QString& imagename) {
  ApiRequest request = users("dashbord/deleteuser.php");
  add(request, "id", id);
  add(request, "imagename", imagename);
  return request;
}

ApiRequest upgrade(const QString& id, const QString& position, const QString& rule) {
  ApiRequest request = users("dashbord/upgrade.php");
  add(request, "id", id);
  add(request, "position", position);
  add(request, "rule", rule);
  return request;
}

}  // namespace dashbord_requests
