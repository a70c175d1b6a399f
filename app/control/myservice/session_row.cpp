/*
 * Turns a backend user row into the texts the session stores: sessionValue converts one value, and
 * SessionRow::read accepts the row only when all six convert.
 */
#include "control/myservice/session_row.h"

#include "model/class/json_text.h"

std::optional<QString> sessionValue(const QJsonObject& row, const char* key, const QString& ifNull) {
  const QJsonValue value = row.value(QLatin1String(key));
  // With an empty ifNull, null gives "" but true gives nothing, which makes read() refuse the row.
  switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return ifNull;
    case QJsonValue::String:
    case QJsonValue::Double:
      return textForm(value);
    default:
      return std::nullopt;
  }
}

std::optional<SessionRow> SessionRow::read(const QJsonObject& row) {
  const std::optional<QString> username = sessionValue(row, "users_name", QString());
  const std::optional<QString> position = sessionValue(row, "users_position", QString());
  const std::optional<QString> zone = sessionValue(row, "users_zone", QString());
  const std::optional<QString> email = sessionValue(row, "users_email", QString());
  const std::optional<QString> rule = sessionValue(row, "users_rule", QStringLiteral("null"));
  const std::optional<QString> company = sessionValue(row, "users_company", QString());
  if (!username || !position || !zone || !email || !rule || !company) return std::nullopt;
  // Filled by position in the struct's declaration order; all six are QString, so a reordered
  // field would still compile.
  return SessionRow{*username, *position, *zone, *email, *rule, *company};
}
