// The program's own run, from its entry to its end: closing its one window ends it by itself, with
// the status 0.
#include "main_window.h"
#include "runner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
  bool closed = false;
  runner::RunOptions options;
  options.onFirstFrame = [&closed](MainWindow& window) {
    // Still running this long after the close means the application did not end with its window.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, &window, [&window, &closed] { closed = window.close(); });
  };
  const int status = runner::run(argc, argv, options);
  const bool passed = closed && status == 0;
  if (!passed) std::fprintf(stderr, "closed the window: %d, exit status %d (expected 0)\n", closed, status);
  std::printf("%d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
  return passed ? 0 : 1;
}
