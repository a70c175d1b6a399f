#pragma once

#include <QString>

namespace engine {

class Engine;

// The application logic's entry point, exported by libApp under this name.
inline constexpr const char* kAppEntrySymbol = "velmora_app_main";
using AppEntry = void (*)(Engine*);

// Loads libApp from the program's own folder (never from the working directory or a library search
// path) and runs its entry point.
class AppLoader {
 public:
  static QString libraryPath();
  // Returns false with a reason when the library or its entry point cannot be found.
  static bool run(Engine& engine, QString* error);
};

}  // namespace engine
