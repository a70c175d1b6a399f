// What a visit of a screen leaves behind: the whole application on the demo backend (in this
// process, on loopback), signed in as its medical representative, opens a screen from the home page
// through the router and leaves it again, 20 times for each screen: the report database, a
// region's doctors, the tasks and the plans. After the 1st, 5th, 10th and 20th visit it prints the
// resident memory and the heap in use (as the program runs: with its allocator settings and no trim
// of the heap beyond its own), and the
// objects alive (the widgets, and every object of the application's and the windows' trees), so
// that what grows with the visits shows apart from what the first visit builds once.
//
//   build/bin/bench_visit_memory [visits] [route]
//
// With a route, only that screen. For heaptrack: run 5 and 25 visits of one screen under it, then
// `heaptrack_print -d <5 visits> <25 visits>` lists as leaked what 20 more visits kept. Offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include "allocator.h"
#include "app_fixture.h"
#include "demo_backend.h"

#include "model/design/customtextformfield.h"

#include "platform/state/page_transition.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
struct Screen {
  const char* name;
  const char* route;
  QVariant arguments;
};

// A line of /proc/self/status in MiB.
double statusMiB(const char* field) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "%s: %%lf kB", field);
  double kib = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, pattern, &kib) == 1) break;
  std::fclose(status);
  return kib / 1024;
}

double heapInUseMiB() {
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  return double(heap.uordblks + heap.hblkhd) / (1 << 20);
#else
  return 0;
#endif
}

// Every object of the application object's tree and of each window's, once.
int objectsAlive() {
  QSet<QObject*> seen;
  const auto add = [&seen](QObject* root) {
    seen.insert(root);
    for (QObject* child : root->findChildren<QObject*>()) seen.insert(child);
  };
  add(qApp);
  for (QWidget* window : QApplication::topLevelWidgets()) add(window);
  return int(seen.size());
}

// Runs the event loop for `ms`, then until nothing is left to do: the replies answered, the pages
// removed deleted.
void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

struct World {
  demo::DemoBackend backend{0, 0};
  std::unique_ptr<testing_support::AppFixture> app;

  World() {
    testing_support::AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.timeServer = QStringLiteral("127.0.0.1");
    options.config.timePort = backend.timePort();
    // The product's limits: under a heap profiler every step is several times slower.
    options.config.probeTimeoutMs = 5000;
    options.config.requestInactivityMs = 30000;
    app = std::make_unique<testing_support::AppFixture>(options);
    QWidget* page = app->router().currentPage();
    QTest::keyClicks(page->findChild<CustomTextFormField*>("emailField")->editor(), "rep@zorv.demo");
    QTest::keyClicks(page->findChild<CustomTextFormField*>("passwordField")->editor(), "Demo@2026");
    QTest::mouseClick(page->findChild<platform::AsyncButton*>("signInButton"), Qt::LeftButton);
    if (!QTest::qWaitFor([this] { return app->router().stackNames() == QStringList{"/home"}; }, 10000))
      std::fprintf(stderr, "the sign-in did not reach home\n");
    settle(1500);  // the home's first requests answered, its notifications pulled
  }

  // One visit: the screen opened over the home page, its replies answered and shown, then left, and
  // its page deleted.
  void visit(const Screen& screen) {
    platform::Router& router = app->router();
    QWidget* home = router.currentPage();
    platform::spawn("a visit", router.toNamed(QString::fromLatin1(screen.route), screen.arguments));
    if (!QTest::qWaitFor(
            [&] { return router.currentPage() != home && platform::isPageComplete(router.currentPage()); },
            10000))
      std::fprintf(stderr, "%s did not open\n", screen.route);
    const QPointer<QWidget> page = router.currentPage();
    settle(400);
    router.back();
    if (!QTest::qWaitFor([&] { return page.isNull(); }, 10000))
      std::fprintf(stderr, "the page of %s was not deleted\n", screen.route);
    settle(100);
  }

  // As the program runs: no trim of the heap that the program does not do itself.
  void report(const Screen& screen, int visits) {
    const int objects = objectsAlive();
    std::printf(
        "%-16s visits=%2d rss_mib=%.2f heap_in_use_mib=%.3f widgets=%d objects=%d registered=%d stack=%s\n",
        screen.name, visits, statusMiB("VmRSS"), heapInUseMiB(), int(QApplication::allWidgets().size()),
        objects, app->host().registry().count(), qPrintable(app->router().stackNames().join(',')));
    std::fflush(stdout);
  }
};
}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it before its first thread.
  runner::setUpAllocator();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int visits = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
  const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  const QList<Screen> screens{
      {"report_database", "/DatabaseDetailsView", {}},
      {"region_doctors", "/table", QVariantMap{{QStringLiteral("survey_region"), QStringLiteral("العشار")}}},
      {"tasks", "/TaskAndNotesView", {}},
      {"plans", "/PlanStartView2", {}},
  };
  World world;
  for (const Screen& screen : screens) {
    if (!only.isEmpty() && only != QLatin1String(screen.route)) continue;
    world.report(screen, 0);
    for (int visit = 1; visit <= visits; ++visit) {
      world.visit(screen);
      if (visit == 1 || visit == 5 || visit == 10 || visit == 20 || visit == visits)
        world.report(screen, visit);
    }
  }
  // Ends without taking the application down: a heap profiler (heaptrack) then counts all that is
  // alive after the visits as never freed, and the difference of two runs is what the visits kept.
  std::fflush(stdout);
  std::exit(0);
}
