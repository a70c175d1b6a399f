#include "control/plan/plan_requests.h"

namespace plan_requests {

namespace {
ApiRequest request(const char* path, platform::FormFields fields) {
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest plansOfZone(const QString& zone) {
  return request("plan/plantadmin.php", {{QStringLiteral("zone"), zone}});
}

ApiRequest plansOfTeam(const QString& userId, const QString& zone) {
  return request("plan/planteamview.php",
                 {{QStringLiteral("usersid"), userId}, {QStringLiteral("zone"), zone}});
}

ApiRequest plansOfUser(const QString& userId) {
  return request("plan/planuserview.php", {{QStringLiteral("usersid"), userId}});
}

}  // namespace plan_requests
