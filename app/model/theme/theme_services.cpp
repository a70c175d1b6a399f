#include "model/theme/theme_services.h"

#include "control/myservice/my_service.h"
#include "control/myservice/session_keys.h"

#include "platform/preferences/preferences.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include "app_host.h"

ThemeController::ThemeController(platform::Registry& registry, QObject* parent)
    : platform::Controller(parent),
      service(registry.find<MyService>()),
      themeKey(SessionKeys::isDarkMode),
      isDark(false, this) {
  loadTheme();
}

void ThemeController::loadTheme() {
  const platform::Preferences* preferences = service ? service->preferences : nullptr;
  isDark.set(preferences ? preferences->getBool(themeKey).value_or(false) : false);
}

void ThemeController::toggleTheme() {
  isDark.set(!isDark());
  if (service && service->preferences) service->preferences->setBool(themeKey, isDark());
  if (service && service->host().router()) service->host().router()->changeThemeMode(isDark());
}
