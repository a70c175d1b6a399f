// The stall probe: runs the real program through a scripted session and reports every event-loop
// iteration (busy stretch) over 16 ms, with what ran in it, the longest, and their count.
//
//   stall_probe signin    fresh stores: sign in, home, the report form, ten doctor searches (the
//                         first fills the doctor cache), page moves
//   stall_probe restart   the stores the last sign-in left: start signed in, the same screens
//   stall_probe screens   fresh stores, as the manager: every screen the home tiles reach, each list
//                         scrolled end to end, with the figures of each screen (screen_sessions.h)
//   stall_probe visits    fresh stores, as the manager: 20 visits of each of four screens, with the
//                         memory after each
//
// The stores are the program's own (XDG_DATA_HOME, XDG_CONFIG_HOME: scripts/stall-probe.sh gives
// it a folder of its own) and the backend is the build's demo backend, which must serve the
// doctors (velmora-demo-backend --zone-doctors 20000), and for the last two the long lists as well
// (--large-lists). Runs on whatever platform Qt is given (offscreen, or xcb under a real X server).
#include "screen_sessions.h"
#include "session_driver.h"
#include "stall_monitor.h"
#include "support/doctor_searches.h"

#include "main_window.h"
#include "runner.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {
constexpr double kFrameBudgetMs = 16.0;

// The report form and its doctor search, then moves between pages.
void reportFormAndSearches(SessionDriver& driver) {
  driver.press(QStringLiteral("tabReport"));
  driver.waitFor(QStringLiteral("doctorSearchField"));
  driver.pause(800);
  driver.shot(QStringLiteral("reportform"));
  for (const QString& query : doctorSearches()) {
    driver.type(QStringLiteral("doctorSearchField"), query);
    // The pause in typing: the debounce, the answer (the first one fills an empty cache) and its
    // frame.
    driver.waitFor(QStringLiteral("autocompletePanel"), 60000);
    driver.pause(700);
    if (query == doctorSearches().first()) driver.shot(QStringLiteral("search"));
    driver.keyPress(QStringLiteral("doctorSearchField"), Qt::Key_Backspace, int(query.size()), 60);
    driver.pause(500);
  }
  driver.press(QStringLiteral("appBarHome"));
  driver.waitFor(QStringLiteral("homePage"));
  driver.pause(700);
  driver.press(QStringLiteral("tabSettings"));
  driver.pause(700);
  driver.press(QStringLiteral("tabHome"));
  driver.pause(700);
  driver.press(QStringLiteral("tabReport"));
  driver.waitFor(QStringLiteral("doctorSearchField"));
  driver.pause(700);
  driver.press(QStringLiteral("appBarHome"));
  driver.waitFor(QStringLiteral("homePage"));
  driver.pause(1000);
}

void script(SessionDriver& driver, StallMonitor& monitor, const QString& session) {
  if (session == QLatin1String("screens")) return everyScreenSession(driver, monitor);
  if (session == QLatin1String("visits")) return visitsSession(driver, monitor);
  if (session == QLatin1String("signin")) {
    driver.waitFor(QStringLiteral("signInPage"));
    driver.pause(600);
    driver.shot(QStringLiteral("signin"));
    driver.type(QStringLiteral("emailField"), QStringLiteral("rep@zorv.demo"), 60);
    driver.type(QStringLiteral("passwordField"), QStringLiteral("Demo@2026"), 60);
    driver.press(QStringLiteral("signInButton"));
    driver.waitFor(QStringLiteral("homePage"));
    driver.pause(2000);  // the first notification fetch comes a second after
  } else {
    driver.waitFor(QStringLiteral("homePage"));
    driver.pause(2000);
  }
  driver.shot(QStringLiteral("home"));
  reportFormAndSearches(driver);
}
}  // namespace

int main(int argc, char** argv) {
  const QString session = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const QStringList sessions{QStringLiteral("signin"), QStringLiteral("restart"), QStringLiteral("screens"),
                             QStringLiteral("visits")};
  if (!sessions.contains(session)) {
    std::fprintf(stderr, "usage: stall_probe signin|restart|screens|visits\n");
    return 2;
  }
  StallMonitor* monitor = nullptr;
  SessionDriver* driver = nullptr;
  bool ok = false;
  runner::RunOptions options;
  options.makeApplication = [&monitor](int& count, char** values) -> std::unique_ptr<QApplication> {
    auto app = std::make_unique<StallMonitor>(count, values, kFrameBudgetMs);
    monitor = app.get();
    monitor->start();
    return app;
  };
  options.beforeLoop = [&](MainWindow& window) {
    driver = new SessionDriver(&window, [&monitor](const QString& phase) { monitor->setPhase(phase); });
    QObject::connect(driver, &SessionDriver::finished, driver, [&](bool done, const QString& failedStep) {
      ok = done;
      if (!done) std::fprintf(stderr, "stall_probe: the session stopped at \"%s\"\n", qPrintable(failedStep));
      monitor->endScreen();
      monitor->report(session, QGuiApplication::platformName());
      QCoreApplication::exit(done ? 0 : 1);
    });
    driver->setOnGaveUp([&monitor](const QString& step) {
      std::fprintf(stderr, "stall_probe: gave up at \"%s\"\n", qPrintable(step));
      monitor->markIncomplete(step);
    });
    script(*driver, *monitor, session);
    driver->run();
  };
  const int status = runner::run(argc, argv, options);
  delete driver;
  return ok ? status : 1;
}
