// velmora-demo-backend: serves the client's protocol on 127.0.0.1 from fixture data, and network
// time, on the ports a client built without a backend address talks to. For trying the client and
// for tests; a build with a real backend never starts it.

#include "demo_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-demo-backend"));

  // Asked for its usage (or given something it does not know), it says so and serves nothing: the
  // ports stay free for whoever wants them.
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral(
          "Serves the Velmora client's protocol from demo data on http://127.0.0.1:%1, with network "
          "time on udp://127.0.0.1:%2, until it is stopped (Ctrl+C). A trial and test tool; the "
          "README lists its accounts.")
          .arg(VELMORA_DEMO_PORT)
          .arg(VELMORA_DEMO_TIME_PORT));
  parser.addHelpOption();
  const QCommandLineOption zoneDoctors(
      QStringLiteral("zone-doctors"),
      QStringLiteral("Adds <count> doctors to the zone of rep@zorv.demo (Basra), the size of a large "
                     "zone (the stall probe uses 20000)."),
      QStringLiteral("count"));
  parser.addOption(zoneDoctors);
  parser.process(app);
  bool countOk = true;
  const int extraDoctors = parser.isSet(zoneDoctors) ? parser.value(zoneDoctors).toInt(&countOk) : 0;
  if (!countOk || extraDoctors < 0 || extraDoctors > 1000000) {
    std::fprintf(stderr, "velmora-demo-backend: --zone-doctors takes a count from 0 to 1000000\n");
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "velmora-demo-backend: unexpected argument %s\n\n%s",
                 qPrintable(parser.positionalArguments().first()), qPrintable(parser.helpText()));
    return 2;
  }

  demo::DemoBackend backend(VELMORA_DEMO_PORT, VELMORA_DEMO_TIME_PORT);
  if (extraDoctors > 0) {
    demo::DemoData& data = backend.data();
    data.doctors +=
        demo::fixtures::moreDoctors(data.doctors, data.pharmacies, QStringLiteral("البصرة"), extraDoctors);
  }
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
