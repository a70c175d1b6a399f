/*
 * Builds the contact request as plain data; posting it, and dealing with a failed post, is left to
 * the caller.
 */
#include "control/homepage/home_requests.h"

namespace home_requests {

// The values go in as given, so an empty one still makes a field.
ApiRequest contactUs(const QString& toEmail, const QString& message, const QString& userId,
                     const QString& userName, const QString& type) {
  ApiRequest request{QStringLiteral("contact/contactus.php"), {}, std::nullopt};
  request.fields.append({QStringLiteral("toEmail"), toEmail});
  request.fields.append({QStringLiteral("message"), message});
  request.fields.append({QStringLiteral("userID"), userId});
  request.fields.append({QStringLiteral("userName"), userName});
  request.fields.append({QStringLiteral("type"), type});
  return request;
}

}  // namespace home_requests
