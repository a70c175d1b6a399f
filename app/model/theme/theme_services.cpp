/*
 * Keeps the dark-mode flag: read from the session's stored setting at construction, then flipped,
 * saved and passed to the router on a toggle.
 */
#include "model/theme/theme_services.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/function/local_writes.h"

#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

ThemeController::ThemeController(platform::Registry& registry, QObject* parent)
    : platform::Controller(parent),
      service(registry.find<MyService>()),
      themeKey(SessionKeys::isDarkMode),
      isDark(false, this) {
  loadTheme();
}

void ThemeController::loadTheme() { isDark.set(service && Session(service->host()).isDarkMode()); }

void ThemeController::toggleTheme() {
  // Flipped first, since the save and the router below read isDark again. Without a service the
  // flip lives in memory alone.
  isDark.set(!isDark());
  if (!service) return;
  platform::spawn("saving the theme",
                  saveSetting(&service->host(), Session(service->host()).setDarkMode(isDark())));
  if (service->host().router()) service->host().router()->changeThemeMode(isDark());
}
