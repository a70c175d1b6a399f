#pragma once

#include "platform/state/controller.h"
#include "platform/state/observable.h"

class MyService;

namespace platform {
class Registry;
}

// The app-wide dark-mode switch, loaded from "isDarkMode" at start-up.
class ThemeController : public platform::Controller {
  Q_OBJECT
 public:
  explicit ThemeController(platform::Registry& registry, QObject* parent = nullptr);

  MyService* service;
  const QString themeKey;
  platform::Observable<bool> isDark;

  // isDark := "isDarkMode", false when absent or not a boolean.
  void loadTheme();
  // Flips isDark, stores it (not waited for) and switches the application's theme.
  void toggleTheme();
};
