// Process start to the first frame that shows the first page, for Velmora and for a bare Qt window
// of the same size, the two run by turns:
//   - the sign-in page, with empty stores;
//   - the home page of a signed-in representative with 20,000 doctors cached: the stores a sign-in
//     session of the stall probe leaves (bench/stall_probe, against the demo backend serving a
//     zone of 20,000 doctors), copied afresh for each run, with the demo backend answering the
//     start-up checks.
// The goal is at most 1.3 times the bare window, both. The platform is offscreen unless
// QT_QPA_PLATFORM says otherwise (xcb with DISPLAY set, for an X server).
#include "support/interleaved_pair.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

namespace {
QString program(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

QProcessEnvironment environmentFor(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", home + "/data");
  env.insert("XDG_CONFIG_HOME", home + "/config");
  env.insert("XDG_CACHE_HOME", home + "/cache");
  env.insert("LANG", "C.UTF-8");
  env.insert("LC_ALL", "C.UTF-8");
  if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// Starts `name` with the stores of `home` and waits for its "frame": the seconds from the start.
std::optional<double> timeToFrame(const char* name, const QStringList& arguments, const QString& home) {
  QProcess process;
  process.setProcessEnvironment(environmentFor(home));
  process.setProcessChannelMode(QProcess::SeparateChannels);
  QElapsedTimer clock;
  clock.start();
  process.start(program(name), arguments);
  QByteArray out;
  bool framed = false;
  while (!framed && process.waitForReadyRead(20000)) {
    out += process.readAllStandardOutput();
    framed = out.contains("frame");
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  if (!process.waitForFinished(10000)) process.kill();
  if (!framed) {
    std::fprintf(stderr, "%s %s: no frame\n%s\n", name, qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
    return std::nullopt;
  }
  return seconds;
}

bool portAnswers(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  return socket.waitForConnected(200);
}

bool copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = to + source.mid(from.size());
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) return false;
  }
  return true;
}

// The demo backend serving a large zone, and the stores a sign-in session leaves against it.
struct SignedInWorld {
  QProcess backend;
  QTemporaryDir seeded;
  QString error;

  SignedInWorld() {
    if (portAnswers(VELMORA_DEMO_PORT)) {
      error = QStringLiteral("127.0.0.1:%1 is taken: stop what holds it first").arg(VELMORA_DEMO_PORT);
      return;
    }
    backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    backend.start(program("velmora-demo-backend"),
                  {QStringLiteral("--zone-doctors"), QStringLiteral("20000")});
    for (int i = 0; i < 100 && !portAnswers(VELMORA_DEMO_PORT); ++i) QThread::msleep(100);
    if (!portAnswers(VELMORA_DEMO_PORT)) {
      error = QStringLiteral("the demo backend did not start");
      return;
    }
    std::fprintf(stderr, "seeding the stores with a sign-in session of the stall probe...\n");
    QProcess session;
    session.setProcessEnvironment(environmentFor(seeded.path()));
    session.start(program("stall_probe"), {QStringLiteral("signin")});
    if (!session.waitForFinished(300000) || session.exitCode() != 0 ||
        !QFile::exists(seeded.filePath("data/Velmora/MyBox.box"))) {
      error = QStringLiteral("the sign-in session did not fill the stores: ") +
              QString::fromLocal8Bit(session.readAllStandardError().right(2000));
    }
  }

  ~SignedInWorld() {
    backend.terminate();
    if (!backend.waitForFinished(5000)) backend.kill();
  }
};

std::unique_ptr<SignedInWorld> g_world;  // made once, when first needed; gone before main returns

std::optional<double> bareWindow() {
  QTemporaryDir home;
  return timeToFrame("startup_probe_bare", {}, home.path());
}
}  // namespace

static void BM_StartupSignIn(benchmark::State& state) {
  runInterleaved(
      state,
      [] {
        QTemporaryDir home;  // empty stores every time
        return timeToFrame("startup_probe_velmora", {QStringLiteral("signInPage")}, home.path());
      },
      bareWindow);
}
BENCHMARK(BM_StartupSignIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

static void BM_StartupHomeWith20000Doctors(benchmark::State& state) {
  if (!g_world) g_world = std::make_unique<SignedInWorld>();
  if (!g_world->error.isEmpty()) {
    state.SkipWithError(qPrintable(g_world->error));
    return;
  }
  runInterleaved(
      state,
      [] {
        QTemporaryDir home;  // the seeded stores, afresh: the program writes to them as it starts
        if (!copyTree(g_world->seeded.path(), home.path())) return std::optional<double>();
        return timeToFrame("startup_probe_velmora", {QStringLiteral("homePage")}, home.path());
      },
      bareWindow);
}
BENCHMARK(BM_StartupHomeWith20000Doctors)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_world.reset();
  return 0;
}
