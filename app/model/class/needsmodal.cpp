/*
 * Reads a notification from JSON and writes it back as an ordered map of variants. A missing or
 * null key becomes an empty optional and later an invalid QVariant, while a wrong type throws and
 * names the key. The timestamp is accepted in two forms but written in one, ISO 8601 with
 * milliseconds, and is taken only if that form can be read back.
 */
#include "model/class/needsmodal.h"

#include "model/class/json_text.h"

#include <stdexcept>

namespace {
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (absent(value)) return std::nullopt;
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}

std::optional<QDateTime> optionalDateTime(const QJsonObject& json, const char* key) {
  // The text reader settles missing, null and non-text values, so only the format is left to
  // check.
  const std::optional<QString> text = optionalText(json, key);
  if (!text) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(*text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The first format takes "2024-05-01 10:30:00", this one takes "2024-05-01T10:30:00.250". A text
  // with an offset keeps that offset, as nothing here converts it to local time.
  if (!parsed.isValid()) parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
  // Read only what can be written back: "-2024-05-01 10:00:00" reads, but has no ISO 8601 form.
  if (!parsed.isValid() || !isoRoundTrips(parsed))
    throw std::invalid_argument(std::string(key) + " is not a date-time");
  return parsed;
}

// An empty text stays an empty text; only a missing one becomes an invalid variant.
QVariant orNull(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }
}  // namespace

NeedsModel NeedsModel::fromJson(const QJsonObject& json) {
  NeedsModel model;
  const QJsonValue id = json.value(QLatin1String("notification_id"));
  // Absence has to be ruled out first, because jsonInteger also gives nothing for null and a
  // missing id would then throw.
  if (!absent(id)) {
    model.notificationId = jsonInteger(id);
    if (!model.notificationId) throw std::invalid_argument("notification_id is not an integer");
  }
  model.notificationTimestamp = optionalDateTime(json, "notification_timestamp");
  model.notificationTitle = optionalText(json, "notification_title");
  model.notificationBody = optionalText(json, "notification_body");
  model.notificationTopic = optionalText(json, "notification_topic");
  model.notificationContent = optionalText(json, "notification_content");
  model.notificationType = optionalText(json, "notification_type");
  model.notificationPage = optionalText(json, "notification_page");
  return model;
}

platform::OrderedMap NeedsModel::toJson() const {
  return {
      {QStringLiteral("notification_id"), notificationId ? QVariant(*notificationId) : QVariant()},
      {QStringLiteral("notification_timestamp"),
       notificationTimestamp ? QVariant(notificationTimestamp->toString(Qt::ISODateWithMs)) : QVariant()},
      {QStringLiteral("notification_title"), orNull(notificationTitle)},
      {QStringLiteral("notification_body"), orNull(notificationBody)},
      {QStringLiteral("notification_topic"), orNull(notificationTopic)},
      {QStringLiteral("notification_content"), orNull(notificationContent)},
      {QStringLiteral("notification_type"), orNull(notificationType)},
      {QStringLiteral("notification_page"), orNull(notificationPage)},
  };
}
