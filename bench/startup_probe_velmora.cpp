// The real program, ending at its first frame: prints "frame" and exits.
#include "main_window.h"
#include "runner.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  runner::RunOptions options;
  options.onFirstFrame = [](MainWindow&) {
    std::printf("frame\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
  };
  return runner::run(argc, argv, options);
}
