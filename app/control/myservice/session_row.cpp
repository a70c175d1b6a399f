#include "control/myservice/session_row.h"

#include "control/myservice/session_keys.h"
#include "model/class/json_text.h"

#include "platform/preferences/preferences.h"

std::optional<QString> sessionValue(const QJsonObject& row, const char* key, const QString& ifNull) {
  const QJsonValue value = row.value(QLatin1String(key));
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
  return SessionRow{*username, *position, *zone, *email, *rule, *company};
}

void SessionRow::write(platform::Preferences& preferences, std::vector<QCoro::Task<bool>>& writes) const {
  writes.push_back(preferences.setString(SessionKeys::username, username));
  writes.push_back(preferences.setString(SessionKeys::position, position));
  writes.push_back(preferences.setString(SessionKeys::zone, zone));
  writes.push_back(preferences.setString(SessionKeys::email, email));
  writes.push_back(preferences.setString(SessionKeys::rule, rule));
  writes.push_back(preferences.setString(SessionKeys::company, company));
}

QCoro::Task<bool> allSaved(std::vector<QCoro::Task<bool>> writes) {
  bool saved = true;
  for (QCoro::Task<bool>& write : writes) {
    const bool ok = co_await write;
    saved = saved && ok;
  }
  co_return saved;
}
