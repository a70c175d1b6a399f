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
  // Starts loading the library (and the libraries it needs) on a worker thread, so that the
  // program makes its window meanwhile; run() waits for it. Once, after the application object.
  // The library's static initializers run on that worker: they make plain values only.
  static void preload();
  // Returns false with a reason when the library or its entry point cannot be found.
  static bool run(Engine& engine, QString* error);
};

}  // namespace engine
