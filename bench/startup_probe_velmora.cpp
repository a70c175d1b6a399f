// The real program, ending once the page named on its command line has painted its first frame
// ("signInPage", "homePage"): prints "frame" and exits.
#include "support/first_paint_watch.h"

#include "main_window.h"
#include "runner.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: startup_probe_velmora <object name of the page>\n");
    return 2;
  }
  const QString page = QString::fromLocal8Bit(argv[1]);
  // The program sees its own arguments only.
  std::vector<char*> arguments{argv[0]};
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  std::unique_ptr<FirstPaintWatch> watch;
  runner::RunOptions options;
  options.beforeLoop = [&watch, page](MainWindow&) { watch = std::make_unique<FirstPaintWatch>(page); };
  const int status = runner::run(int(arguments.size()) - 1, arguments.data(), options);
  watch.reset();
  return status;
}
