#include "control/myservice/session.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session_keys.h"

#include "platform/preferences/preferences.h"

platform::Preferences* preferencesOf(AppHost& host) {
  MyService* service = host.registry().find<MyService>();
  return service ? service->preferences : nullptr;
}

std::optional<QString> sessionText(AppHost& host, const QString& key) {
  const platform::Preferences* preferences = preferencesOf(host);
  return preferences ? preferences->getString(key) : std::nullopt;
}

QString sessionTextForm(AppHost& host, const QString& key) {
  return sessionText(host, key).value_or(QStringLiteral("null"));
}

bool isCompanyWideOrMsl(AppHost& host) {
  const QString position = sessionText(host, SessionKeys::position).value_or(QString());
  return sessionText(host, SessionKeys::rule) == QStringLiteral("2") || position == QLatin1String("MSL") ||
         position == QLatin1String("MSL Junior");
}
