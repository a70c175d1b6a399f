#include "model/theme/theme_services.h"

#include "control/myservice/my_service.h"
#include "control/myservice/session_keys.h"

#include "platform/preferences/preferences.h"
#include "platform/state/registry.h"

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
