// velmora-demo-backend: serves the client's protocol on 127.0.0.1 from fixture data, and network
// time, on the ports a client built without a backend address talks to. For trying the client and
// for tests; a build with a real backend never starts it.

#include "demo_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
// The size of --large-lists: what a busy firm's lists reach.
constexpr int kLargeListRecords = 5000;
}  // namespace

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
  const QCommandLineOption largeLists(
      QStringLiteral("large-lists"),
      QStringLiteral("Serves the long lists the stall probe scrolls: %1 more of each of the firm's users "
                     "(Family, Users Management), feedback posts, help requests to manager@zorv.demo, "
                     "invoices (all of them found by checking \"مذخر الخليج\" number 5000), products and "
                     "gallery products under \"Antibiotics\", and as many notifications arriving with "
                     "each sign-in.")
          .arg(kLargeListRecords));
  parser.addOption(largeLists);
  const QCommandLineOption listRecords(
      QStringLiteral("list-records"),
      QStringLiteral("The large lists with <count> records in each instead (for instance 1000); 0 serves "
                     "the usual fixtures."),
      QStringLiteral("count"));
  parser.addOption(listRecords);
  parser.process(app);
  bool countOk = true;
  const int extraDoctors = parser.isSet(zoneDoctors) ? parser.value(zoneDoctors).toInt(&countOk) : 0;
  if (!countOk || extraDoctors < 0 || extraDoctors > 1000000) {
    std::fprintf(stderr, "velmora-demo-backend: --zone-doctors takes a count from 0 to 1000000\n");
    return 2;
  }
  int records = parser.isSet(largeLists) ? kLargeListRecords : 0;
  if (parser.isSet(listRecords)) records = parser.value(listRecords).toInt(&countOk);
  if (!countOk || records < 0 || records > 100000) {
    std::fprintf(stderr, "velmora-demo-backend: --list-records takes a count from 0 to 100000\n");
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "velmora-demo-backend: unexpected argument %s\n\n%s",
                 qPrintable(parser.positionalArguments().first()), qPrintable(parser.helpText()));
    return 2;
  }

  demo::DemoBackend backend(VELMORA_DEMO_PORT, VELMORA_DEMO_TIME_PORT);
  // The long lists' replies take seconds to build; the reachability probe and the other
  // connections are answered meanwhile.
  backend.answerOnWorker();
  if (extraDoctors > 0) {
    demo::DemoData& data = backend.data();
    data.doctors +=
        demo::fixtures::moreDoctors(data.doctors, data.pharmacies, QStringLiteral("البصرة"), extraDoctors);
  }
  // After the doctors: the help requests name some of them.
  backend.addLargeLists(records);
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
