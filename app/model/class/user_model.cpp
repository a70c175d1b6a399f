/*
 * Reads a user row into a record and writes it back under the same three keys. Each key goes
 * through required first, so a missing or null one is reported as missing before its type is
 * looked at. The date is kept as unparsed text.
 */
#include "model/class/user_model.h"

#include "model/class/json_text.h"

#include <stdexcept>
#include <string>

namespace {
QJsonValue required(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) throw std::invalid_argument(std::string(key) + " is missing");
  return value;
}

QString requiredText(const QJsonObject& row, const char* key) {
  const QJsonValue value = required(row, key);
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}
}  // namespace

UserModel UserModel::fromJson(const QJsonObject& json) {
  UserModel user;
  user.report_usersname = requiredText(json, "report_usersname");
  // Since required has already thrown for an absent key, an empty result here can only mean a
  // present value that is no integer, such as 7.5.
  const std::optional<qint64> id = jsonInteger(required(json, "users_id"));
  if (!id) throw std::invalid_argument("users_id is not an integer");
  user.users_id = *id;
  user.last_date = requiredText(json, "last_date");
  return user;
}

OrderedFields UserModel::toJson() const {
  return {
      {QStringLiteral("report_usersname"), report_usersname},
      {QStringLiteral("users_id"), users_id},
      {QStringLiteral("last_date"), last_date},
  };
}
