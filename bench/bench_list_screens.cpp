// The long lists of the grid and calendar screens, through the real screens against the fake
// backend: the report database (one month of one user's reports), a region's doctors, the calendar
// plans, the product catalogue, the colleague directory, the users management and the bell's
// notifications. For each, at 10,000 records and at the
// count of a 20 MB reply: the turns of the event loop from the screen's opening until its list is
// shown, of a tap on a column header (the grids), of opening one notification (marked read, its
// card drawn again and the list written) and of deleting one (its pull first, then the list written),
// and of leaving it for the home page until its page and controller are gone; the longest turn of the UI
// thread's processor time of each move, the highest resident memory while the screen was open and the
// resident memory once home again, against the home page before the visit. The goals: no turn over 16 ms,
// under 300 MiB in all, and home again within 20 MiB of before.
//
//   bench_list_screens [screen ...]   (reports, doctors, plans, items, family, users, notifications;
//                                     default: all)
//   BENCH_COUNTS=10000,57000          the counts of every screen instead of its own
//   BENCH_STEPS=1                     lists each move's turns over 8 ms, and the steps of its longest
//   BENCH_END_HOME=1                  ends the process once home after the first run, so that a heap
//                                     profiler (heaptrack) lists what stayed as never freed
//
// The fake backend runs in this thread: the turns in which it writes the reply are the UI
// thread's too (they are listed apart, as "the backend's"), and its memory is the process's: the
// reply it serves, held for the whole run (in "home before"), and while it sends it, its socket's
// copy. The memory is read as the program runs, with the allocator set as the program sets it and
// no trim of the heap beyond the program's own.
#include "allocator.h"
#include "screen_fixture.h"
#include "stall_probe/stall_monitor.h"
#include "support/process_memory.h"

#include "platform/widgets/card_list.h"
#include "platform/widgets/month_calendar.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace testing_support;
using namespace bench_support;

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr int kSettleMs = 300;

QByteArray reply(const QJsonArray& rows) {
  return QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

const QStringList kNames{"سارة علي", "حسين كاظم", "زينب كريم", "مصطفى عبد الله", "نور الهدى",
                         "علي حسن",  "Sara Ali",  "Omar Hadi", "Mona Saleh",     "Karim Yousef"};
const QStringList kRegions{"العشار", "الجزائر", "البراضعية", "الزبير", "أبو الخصيب", "القرنة", "الهارثة"};

QJsonArray reports(int count) {
  static const QStringList classes{"A+", "A", "B", "C"};
  static const QStringList specialities{"Cardiology", "Internal Medicine", "Pediatrics", "Dermatology",
                                        "Neurology",  "Orthopedics",       "ENT",        "Gynecology"};
  static const QStringList products{"Zorvex", "Cardiomax 10 mg", "Neurofen", "Dermacalm", "Pedisol"};
  QRandomGenerator random(20261216);
  const QDate first(2026, 12, 1);
  QJsonArray rows;
  for (int i = 0; i < count; ++i) {
    const QDate day = first.addDays(random.bounded(28));
    const QDate entered = i % 9 == 0 ? day.addDays(1 + random.bounded(2)) : day;
    rows.append(QJsonObject{
        {"report_id", i + 1},
        {"dr_id", 1000 + random.bounded(800)},
        {"report_timestamp",
         entered.toString("yyyy-MM-dd") +
             QStringLiteral(" %1:%2:00").arg(10 + random.bounded(10)).arg(random.bounded(50) + 10)},
        {"report_fieldate", day.toString("yyyy-MM-dd")},
        {"report_drname",
         QStringLiteral("Dr. %1 %2").arg(kNames[i % kNames.size()]).arg(random.bounded(800))},
        {"report_class", classes[random.bounded(classes.size())]},
        {"report_speciality", specialities[random.bounded(specialities.size())]},
        {"report_pharmacy", QStringLiteral("Pharmacy %1").arg(random.bounded(200))},
        {"report_region", kRegions[random.bounded(kRegions.size())]},
        {"report_zone", "البصرة"},
        {"report_sequence", QStringLiteral("%1 times").arg(1 + random.bounded(4))},
        {"report_items", products[random.bounded(products.size())] + QStringLiteral(", ") +
                             products[random.bounded(products.size())]},
        {"report_responses", "Positive, Reminder"},
        {"report_visited", "Alone"},
        {"report_needs", "None"},
        {"report_issue_description", ""},
        {"report_note", "Samples"},
        {"users_id", 17},
        {"report_usersname", "Sara Ali"},
    });
  }
  return rows;
}

QJsonArray doctors(int count) {
  static const QStringList specialities{"Cardiology", "Internal Medicine", "Pediatrics", "Dermatology"};
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{{"survey_id", i + 1},
                            {"survey_name", QStringLiteral("د. %1 %2").arg(kNames[i % kNames.size()]).arg(i)},
                            {"survey_class", i % 3 ? "A" : "B"},
                            {"survey_speciality", specialities[i % specialities.size()]},
                            {"survey_pharmacy", QStringLiteral("صيدلية %1").arg(i % 300)},
                            {"survey_region", "العشار"},
                            {"survey_zone", "البصرة"},
                            {"survey_day", "Sat - Wed, 4 pm"},
                            {"survey_off", "Friday"},
                            {"survey_prescribed", i % 4 ? "Prescriber" : "Not yet"},
                            {"survey_notes", i % 5 ? "No Notes" : "Prefers morning visits"},
                            {"survey_creation", "2026-01-12 10:00:00"}});
  return rows;
}

QJsonArray plans(int count) {
  const QDate first = QDate::currentDate().addDays(-60);
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{{"plan_id", i + 1},
                            {"plan_date", first.addDays(i % 120).toString("yyyy-MM-dd")},
                            {"plan_name", kNames[i % kNames.size()]},
                            {"plan_note", kRegions[i % kRegions.size()]},
                            {"plan_by_id", 2 + i % 40}});
  return rows;
}

QJsonArray products(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{{"pro_id", i + 1},
                            {"pro_trade", QStringLiteral("Zorvex %1").arg(i)},
                            {"pro_dose", "250 mg"},
                            {"pro_price", "6,000 IQD"},
                            {"pro_image", QStringLiteral("p%1.png").arg(i)},
                            {"pro_scien", "amoxicillin"}});
  return rows;
}

QJsonArray users(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(
        QJsonObject{{"users_id", i + 1},
                    {"users_name", QStringLiteral("%1 %2").arg(kNames[i % kNames.size()]).arg(i)},
                    {"users_position", i % 7 ? "Medical Rep." : "Team leader"},
                    {"users_zone", "البصرة"},
                    {"users_email", QStringLiteral("user%1@zorv.demo").arg(i + 1)},
                    {"users_image", QStringLiteral("user%1.jpg").arg(i % 40)},
                    {"users_adress", QStringLiteral("البصرة - %1").arg(kRegions[i % kRegions.size()])},
                    {"users_birth", "1990-05-01"},
                    {"users_hiring", "2020-09-15"},
                    {"users_phone", "07801234567"},
                    {"users_creation", "2020-09-15 09:00:00"},
                    {"users_approved", i % 11 ? 1 : 0},
                    {"users_rule", 0}});
  return rows;
}

// The card list `name` holds `count` records and has built the cards in view (their first paint
// comes in the turns that follow, which are recorded too).
bool cardsShown(ScreenFixture& fixture, const char* name, int count) {
  auto* list = fixture.find<platform::CardList>(QString::fromLatin1(name));
  return list && list->isVisible() && list->count() == count && !list->hasRowsToBuild() &&
         list->cardAt(list->rowsInView().first);
}

QJsonArray notifications(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{
        {"notification_id", count - i},
        {"notification_timestamp", "2026-12-10 10:00:00"},
        {"notification_title", "Need Request"},
        {"notification_body", kNames[i % kNames.size()]},
        {"notification_topic", "zorv"},
        {"notification_content",
         QStringLiteral("%1 asks for samples and brochures for the pharmacies of %2 before the next "
                        "visit; the stock of the region runs out this week.")
             .arg(kNames[i % kNames.size()], kRegions[i % kRegions.size()])},
        {"notification_type", "none"},
        {"notification_page", "none"}});
  return rows;
}

// The event loop's turns while recording, as the stall probe's monitor sees them.
class TurnClock {
 public:
  using Turn = StallMonitor::Stall;
  TurnClock() {
    monitor()->setTurnWatcher([this](const Turn& turn) {
      if (!m_recording || !m_armed) return;
      Turn kept;
      kept.wallMs = turn.wallMs;
      kept.cpuMs = turn.cpuMs;
      if (!turn.events.empty()) kept.events.push_back(turn.events.front());
      kept.steps = turn.steps;
      m_turns.push_back(std::move(kept));
      m_peak = std::max(m_peak, statusMiB("VmRSS"));
    });
  }
  ~TurnClock() { monitor()->setTurnWatcher({}); }

  // Runs the loop from a queued `move` until `done` holds, then kSettleMs more.
  std::vector<Turn> record(const std::function<void()>& move, const std::function<bool()>& done,
                           int timeoutMs = 120000) {
    // The turns of the move before go, with the room they took (a scroll of 100,000 turns would keep
    // megabytes, counted in the memory once home).
    std::vector<Turn>().swap(m_turns);
    m_recording = true;
    QEventLoop loop;
    QTimer poll;
    QTimer settle;
    settle.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (!done()) return;
      poll.stop();
      settle.start(kSettleMs);
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
      std::fprintf(stderr, "  (timed out)\n");
      loop.quit();
    });
    m_armed = false;
    const QMetaObject::Connection arm = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
          if (m_armed) return;
          m_armed = true;
          QMetaObject::invokeMethod(&loop, move, Qt::QueuedConnection);
          poll.start(2);
        });
    timeout.start(timeoutMs);
    loop.exec();
    QObject::disconnect(arm);
    m_recording = false;
    return m_turns;
  }

  double peakMiB() const { return m_peak; }
  void resetPeakMiB() { m_peak = 0; }

 private:
  static StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }
  bool m_recording = false;
  bool m_armed = false;
  double m_peak = 0;
  std::vector<Turn> m_turns;
};

// The program's requests run on the network's own thread and reach this one as queued calls: the
// sockets watched here are the fake backend's (a reply of 20 MB written in one turn).
bool isBackendTurn(const TurnClock::Turn& turn) {
  return !turn.events.empty() && (turn.events.front().what.contains(QLatin1String("QHttpServer")) ||
                                  turn.events.front().what.contains(QLatin1String("QTcpServer")) ||
                                  turn.events.front().what.contains(QLatin1String("QTcpSocket")) ||
                                  turn.events.front().what.startsWith(QLatin1String("QSocketNotifier")));
}

void print(const char* screen, int count, const char* move, const std::vector<TurnClock::Turn>& turns) {
  double longestCpu = 0;
  double longestWall = 0;
  double backendCpu = 0;
  int over = 0;
  QString what;
  QStringList steps;
  for (const TurnClock::Turn& turn : turns) {
    if (isBackendTurn(turn)) {
      backendCpu = std::max(backendCpu, turn.cpuMs);
      continue;
    }
    longestWall = std::max(longestWall, turn.wallMs);
    if (turn.cpuMs > kFrameBudgetMs) ++over;
    if (turn.cpuMs > longestCpu) {
      longestCpu = turn.cpuMs;
      what = turn.events.empty() ? QString() : turn.events.front().what;
      steps = turn.steps;
    }
  }
  std::printf(
      "%-8s %7d  %-6s turns %5d  longest cpu %7.1f ms (wall %7.1f)  over 16 ms %3d  backend's longest %6.1f  "
      "%s\n",
      screen, count, move, int(turns.size()), longestCpu, longestWall, over, backendCpu,
      longestCpu > kFrameBudgetMs ? qPrintable(what) : "");
  if (longestCpu > kFrameBudgetMs / 2 && qEnvironmentVariableIsSet("BENCH_STEPS")) {
    for (const TurnClock::Turn& turn : turns)
      if (turn.cpuMs > kFrameBudgetMs / 2 && !isBackendTurn(turn))
        std::printf("      %.1f ms: %s\n", turn.cpuMs,
                    turn.events.empty() ? "" : qPrintable(turn.events.front().what));
    for (const QString& step : steps) std::printf("      %s\n", qPrintable(step));
  }
  std::fflush(stdout);
}

struct Screen {
  const char* name;
  const char* route;
  QVariant arguments;
  const char* path;
  QList<int> counts;
  std::function<QJsonArray(int)> rows;
  // The list shown whole, with `count` records.
  std::function<bool(ScreenFixture&, int count)> shown;
  std::function<bool(ScreenFixture&)> controllerGone;
  // The work the screen left running in the background is done (a box still being written).
  std::function<bool(ScreenFixture&)> settled = [](ScreenFixture&) { return true; };
  // Moves of its own once it is shown, each recorded and printed.
  std::function<void(ScreenFixture&, TurnClock&, int count)> moves;
  // Written over the session every screen is opened in.
  QVariantMap session;
};

QTableView* gridView(ScreenFixture& fixture) {
  QWidget* page = fixture.page();
  return page ? page->findChild<QTableView*>(QStringLiteral("dataGrid")) : nullptr;
}

bool gridShows(ScreenFixture& fixture, int count) {
  QTableView* view = gridView(fixture);
  return view && view->isVisible() && view->model() && view->model()->rowCount() == count;
}

void run(const Screen& screen, int count, TurnClock& clock) {
  ScreenFixture::Options options;
  options.session = QVariantMap{{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", "0"}, {"id", "17"}};
  options.session.insert(screen.session);
  options.windowSize = QSize(1100, 760);
  options.configure = [](AppConfig& config) {
    config.timeQueryTimeoutMs = 60000;
    config.probeTimeoutMs = 60000;
    config.requestInactivityMs = 120000;
  };
  ScreenFixture fixture(options);
  const QByteArray body = reply(screen.rows(count));
  fixture.backend.script(QString::fromLatin1(screen.path), ScriptedReply::json(body));
  // What making the reply left free in the heap is this benchmark's, not the program's: given back
  // once, before the home page's memory is read (the program's own memory is never trimmed here).
  malloc_trim(0);
  clock.record([] {}, [] { return true; });
  fixture.backend.clear();
  const double before = residentMiB();
  const double heapBefore = heapInUseMiB();
  const double filesBefore = statusMiB("RssFile");
  resetPeak();
  clock.resetPeakMiB();
  const auto open = clock.record([&] { fixture.open(QString::fromLatin1(screen.route), screen.arguments); },
                                 [&] { return screen.shown(fixture, count); });
  std::printf("%-8s %7d  reply %.1f MB\n", screen.name, count, body.size() / 1e6);
  print(screen.name, count, "open", open);
  if (QTableView* view = gridView(fixture)) {
    // A tap on the doctor's name, then on it again (the order reversed).
    int column = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (view->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Dr Name")) column = c;
    for (const char* move : {"sort", "resort"}) {
      const QPointer<QTableView> guard(view);
      const QVariant firstBefore = view->model()->index(0, column).data();
      const auto sorted = clock.record(
          [guard, column] {
            if (guard) emit guard->horizontalHeader()->sectionClicked(column);
          },
          [guard, column, firstBefore] {
            return guard && guard->horizontalHeader()->sortIndicatorSection() == column &&
                   guard->model()->index(0, column).data() != firstBefore;
          });
      print(screen.name, count, move, sorted);
    }
  }
  if (screen.moves) screen.moves(fixture, clock, count);
  fixture.backend.clear();
  const double openPeak = std::max(statusMiB("VmHWM"), clock.peakMiB());
  const QPointer<QWidget> page = fixture.page();
  const auto leave = clock.record([&] { fixture.router().offAllNamed(QStringLiteral("/home")); },
                                  [&] { return page.isNull() && screen.controllerGone(fixture); });
  print(screen.name, count, "leave", leave);
  // Once home is once the screen's background work is done too: its frees, its box's write, and the
  // pass that gives the freed pages back (once the program has been left alone a second).
  clock.record([] {},
               [&] {
                 return screen.settled(fixture) && QThreadPool::globalInstance()->activeThreadCount() == 0 &&
                        !qApp->property("freedMemoryPending").toBool();
               });
  const double after = residentMiB();
  std::printf(
      "%-8s %7d  memory: home before %.1f MiB, highest while open %.1f MiB, home after %.1f MiB (%+.1f; heap "
      "in use %+.1f; mapped files %+.1f; held free by the allocator %.1f)\n",
      screen.name, count, before, openPeak, after, after - before, heapInUseMiB() - heapBefore,
      statusMiB("RssFile") - filesBefore, heapFreeMiB());
  std::fflush(stdout);
  // Under heaptrack: what is alive once home then shows as never freed.
  if (qEnvironmentVariableIsSet("BENCH_END_HOME")) std::exit(0);
}
}  // namespace

#include "control/dashbord/dashbordcon.h"
#include "control/items/itemscon.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_con.h"
#include "control/plan/new_plan_con.h"
#include "control/report/mrdailyreportbydatecon.h"
#include "control/survey/survey_detail_view.h"
#include "control/users/usersview.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"

namespace {
const char* const kNotificationsPath = "/API2/notification/fetch_notifications.php";

platform::Box* notificationsBox(ScreenFixture& f) {
  MyService* service = f.controller<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  return store ? store->box(QStringLiteral("notifications")) : nullptr;
}

bool notificationsSettled(ScreenFixture& f) {
  NotificationController* controller = f.controller<NotificationController>();
  platform::Box* box = notificationsBox(f);
  return controller && !controller->isLoading && box && !box->isReplacing();
}

// A tap on the first card (the notification marked read and its text shown), then, its dialog
// closed, its delete button (a pull of what is new first, which brings nothing).
void notificationMoves(ScreenFixture& fixture, TurnClock& clock, int count) {
  const QPointer<NotificationController> controller = fixture.controller<NotificationController>();
  const QPointer<platform::CardList> list =
      fixture.find<platform::CardList>(QStringLiteral("notificationList"));
  if (!controller || !list) return;
  fixture.backend.script(QString::fromLatin1(kNotificationsPath),
                         ScriptedReply::json(R"({"status":"success","data":[]})"));
  const auto shownAt = [list](int row, const char* name) {
    QWidget* card = list ? list->cardAt(row) : nullptr;
    return card && card->findChild<QWidget*>(QString::fromLatin1(name)) && !list->hasRowsToBuild();
  };
  clock.record([] {}, [&] { return shownAt(0, "bellUnread") && notificationsSettled(fixture); });
  const QPointer<QFrame> card = list->cardAt(0)->findChild<QFrame*>();
  const auto mark = clock.record(
      [card] {
        if (card) QTest::mouseClick(card, Qt::LeftButton);
      },
      [&] {
        return !controller->notificationList.isEmpty() && controller->notificationList.constFirst().isRead &&
               shownAt(0, "bellRead") && notificationsSettled(fixture);
      });
  print("notifications", count, "mark", mark);
  fixture.router().closeAllDialogs();
  clock.record([] {}, [&] { return fixture.router().openDialogs().isEmpty(); });
  const QPointer<QToolButton> remove =
      list->cardAt(0)->findChild<QToolButton*>(QStringLiteral("notificationDelete"));
  const auto deletion = clock.record(
      [remove] {
        if (remove) remove->click();
      },
      [&] {
        return list->count() == count - 1 && shownAt(0, "bellUnread") && notificationsSettled(fixture);
      });
  print("notifications", count, "delete", deletion);
}
}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it before its first thread.
  runner::setUpAllocator();
  StallMonitor app(argc, argv, kFrameBudgetMs);
  app.start();
  QStringList wanted;
  for (int i = 1; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
  const auto shownWith = std::make_shared<QPointer<NotificationController>>();
  const std::vector<Screen> screens{
      {"reports",
       "/DatabaseDetailsView",
       QVariant(),
       "/API2/report/data_by_id.php",
       {10000, 57000},
       reports,
       gridShows,
       [](ScreenFixture& f) { return !f.controller<MrDailyreportByDateCon>(); }},
      {"doctors",
       "/table",
       QVariantMap{{"survey_region", "العشار"}},
       "/API2/survey/surveydetails.php",
       {10000, 57000},
       doctors,
       gridShows,
       [](ScreenFixture& f) { return !f.controller<SurveyDetailView>(); }},
      {"plans",
       "/PlanStartView2",
       QVariant(),
       "/API2/plan/new_fetch_plan.php",
       {10000, 164501},
       plans,
       [](ScreenFixture& f, int) {
         auto* calendar = f.page() ? f.page()->findChild<platform::MonthCalendar*>() : nullptr;
         NewPlanCon* controller = f.controller<NewPlanCon>();
         return calendar && calendar->isVisible() && controller && !controller->isLoading &&
                calendar->indicatorCount(QDate::currentDate()) > 0;
       },
       [](ScreenFixture& f) { return !f.controller<NewPlanCon>(); },
       [](ScreenFixture& f) {
         MyService* service = f.controller<MyService>();
         platform::BoxStore* store = service ? service->boxStore() : nullptr;
         platform::Box* box = store ? store->box(QStringLiteral("planBox")) : nullptr;
         return !box || !box->isReplacing();
       }},
      {"items",
       "/items",
       QVariant(),
       "/API2/items/items.php",
       {10000, 150000},
       products,
       [](ScreenFixture& f, int count) {
         ItemsCon* controller = f.controller<ItemsCon>();
         return controller && controller->statusRequest == StatusRequest::success &&
                cardsShown(f, "itemsList", count);
       },
       [](ScreenFixture& f) { return !f.controller<ItemsCon>(); }},
      {"family",
       "/family",
       QVariant(),
       "/API2/users/users.php",
       {10000, 57000},
       users,
       [](ScreenFixture& f, int count) { return cardsShown(f, "familyList", count); },
       [](ScreenFixture& f) { return !f.controller<UsersView>(); }},
      {"users",
       "/DashbordView",
       QVariant(),
       "/API2/dashbord/dashbord.php",
       {10000, 57000},
       users,
       [](ScreenFixture& f, int count) { return cardsShown(f, "usersList", count); },
       [](ScreenFixture& f) { return !f.controller<DashbordCon>(); },
       [](ScreenFixture&) { return true; },
       {},
       // The firm's manager, whose page lists the whole firm.
       QVariantMap{{"rule", "2"}}},
      {"notifications",
       "/NotificationPage",
       QVariant(),
       kNotificationsPath,
       {10000, 57000},
       notifications,
       [shownWith](ScreenFixture& f, int count) {
         auto* list = f.find<platform::CardList>(QStringLiteral("notificationList"));
         if (!list || !list->isVisible() || list->count() != count || !notificationsSettled(f)) return false;
         *shownWith = f.controller<NotificationController>();
         return true;
       },
       // The page shows the home page's controller, which goes with the home page it replaces.
       [shownWith](ScreenFixture&) { return shownWith->isNull(); },
       [](ScreenFixture& f) { return notificationsSettled(f); },
       notificationMoves,
       // The last pull's time, which the home page's pulls send.
       QVariantMap{{"timeEnter", "2026-12-01 00:00:00"}}},
  };
  QList<int> counts;
  if (qEnvironmentVariableIsSet("BENCH_COUNTS"))
    for (const QString& count : qEnvironmentVariable("BENCH_COUNTS").split(u',')) counts << count.toInt();
  TurnClock clock;
  for (const Screen& screen : screens) {
    if (!wanted.isEmpty() && !wanted.contains(QString::fromLatin1(screen.name))) continue;
    for (int count : counts.isEmpty() ? screen.counts : counts) run(screen, count, clock);
  }
  return 0;
}
