#pragma once

#include <QSize>

#include <functional>
#include <memory>

class MainWindow;
class QApplication;

namespace runner {

// The main window's first size, when the screen has room for it.
inline constexpr QSize kInitialWindowSize{1100, 760};

struct RunOptions {
  // Called once the window has painted its first frame (used by the start-up benchmark).
  std::function<void(MainWindow&)> onFirstFrame;
  // Makes the application object in place of a plain QApplication (the stall probe times every
  // event it delivers). `argc` must outlive it.
  std::function<std::unique_ptr<QApplication>(int& argc, char** argv)> makeApplication;
  // Called once the application logic has started, just before the event loop runs.
  std::function<void(MainWindow&)> beforeLoop;
};

// The framework's entry: makes the application and its delegate, then the main window, which
// installs the engine and registers the plugins; starts the application logic, shows the window,
// lets the delegate finish launching and runs the event loop. Returns the loop's exit status: 0
// after the last window closed, 1 when the application logic could not be started.
int run(int argc, char** argv, const RunOptions& options = {});

}  // namespace runner
