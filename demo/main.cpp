// velmora-demo-backend: serves the client's protocol on 127.0.0.1 from fixture data, and network
// time, on the ports a client built without a backend address talks to. For trying the client and
// for tests; a build with a real backend never starts it.

#include "demo_backend.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-demo-backend"));

  demo::DemoBackend backend(VELMORA_DEMO_PORT, VELMORA_DEMO_TIME_PORT);
  if (!backend.isListening()) {
    std::fprintf(stderr, "velmora-demo-backend: cannot listen on 127.0.0.1 (%s)\n",
                 qPrintable(backend.errorString()));
    return 1;
  }
  // One line, flushed at once: whoever started us may be waiting to read it.
  std::printf("Velmora demo backend on %s (network time on udp://127.0.0.1:%u)\n",
              qPrintable(backend.baseUrl().toString()), unsigned(backend.timePort()));
  std::fflush(stdout);
  return app.exec();
}
