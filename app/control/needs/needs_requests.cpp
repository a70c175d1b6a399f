/*
 * Builds the help requests' calls, one field each, without sending them; NeedsRequestCon picks
 * raisedBy or addressedTo by the user's position.
 */
#include "control/needs/needs_requests.h"

namespace needs_requests {

ApiRequest raisedBy(const QString& userName) {
  return ApiRequest{
      QStringLiteral("needs/new_needs_for_user.php"), {{QStringLiteral("userName"), userName}}, std::nullopt};
}

// Despite the field's name, the value is the whole topic: "user42" for id 42.
ApiRequest addressedTo(const QString& userTopic) {
  return ApiRequest{
      QStringLiteral("needs/new_needs.php"), {{QStringLiteral("userID"), userTopic}}, std::nullopt};
}

ApiRequest markDone(const QString& notificationId) {
  return ApiRequest{QStringLiteral("needs/needsupdate.php"),
                    {{QStringLiteral("notificationID"), notificationId}},
                    std::nullopt};
}

}  // namespace needs_requests
