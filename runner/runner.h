#pragma once

#include <functional>

class MainWindow;

namespace runner {

struct RunOptions {
  // Called once the window has painted its first frame (used by the start-up benchmark).
  std::function<void(MainWindow&)> onFirstFrame;
};

// Creates the application and its window, registers the plugins, loads and starts the application
// logic, and runs the event loop. Returns the process's exit status.
int run(int argc, char** argv, const RunOptions& options = {});

}  // namespace runner
