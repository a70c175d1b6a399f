#pragma once

#include <functional>

class QApplication;

namespace engine {
class Engine;
}

// The application object's callbacks: the process ends when its last window closes.
class AppDelegate {
 public:
  explicit AppDelegate(QApplication& application);
  bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
  // Called once the window is up and the application logic has been started.
  void applicationDidFinishLaunching(engine::Engine& engine);
};
