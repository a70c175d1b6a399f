/*
 * Turns a notification's JSON object into a record, and the record into an ordered map under the
 * same nine keys. Reading throws at the first key that fails its check, so a caller never gets a
 * half-filled record. The timestamp is only checked to be a text, not to be a date.
 */
#include "model/class/notifications_model.h"

#include "model/class/json_text.h"

#include <stdexcept>

namespace {
// A missing key gives an undefined value, which is not a string, so absent, null and mistyped keys
// all end in the same exception. An empty text passes.
QString requiredText(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is missing or not a text");
  return value.toString();
}
}  // namespace

NotificationsModel NotificationsModel::fromJson(const QJsonObject& json) {
  NotificationsModel model;
  const std::optional<qint64> id = jsonInteger(json.value(QLatin1String("notification_id")));
  if (!id) throw std::invalid_argument("notification_id is missing or not an integer");
  model.notificationId = *id;
  model.notificationTimestamp = requiredText(json, "notification_timestamp");
  model.notificationTitle = requiredText(json, "notification_title");
  model.notificationBody = requiredText(json, "notification_body");
  model.notificationTopic = requiredText(json, "notification_topic");
  model.notificationContent = requiredText(json, "notification_content");
  model.notificationType = requiredText(json, "notification_type");
  model.notificationPage = requiredText(json, "notification_page");
  const QJsonValue read = json.value(QLatin1String("isRead"));
  // A number such as 1 or a text such as "true" is refused here, because toBool would otherwise
  // quietly turn it into the default, false.
  if (!read.isUndefined() && !read.isNull() && !read.isBool())
    throw std::invalid_argument("isRead is not a boolean");
  model.isRead = read.toBool(false);
  return model;
}

platform::OrderedMap NotificationsModel::toJson() const {
  return {
      {QStringLiteral("notification_id"), notificationId},
      {QStringLiteral("notification_timestamp"), notificationTimestamp},
      {QStringLiteral("notification_title"), notificationTitle},
      {QStringLiteral("notification_body"), notificationBody},
      {QStringLiteral("notification_topic"), notificationTopic},
      {QStringLiteral("notification_content"), notificationContent},
      {QStringLiteral("notification_type"), notificationType},
      {QStringLiteral("notification_page"), notificationPage},
      {QStringLiteral("isRead"), isRead},
  };
}
