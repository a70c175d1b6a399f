// The card lists at scale, through the real screens against the fake backend: the feedback board,
// the colleague directory, users management, the help requests, the catalogue and the invoice list
// (its first page and ten "Load More"). For each, at 100, 1,000 and 10,000 records (the invoices by
// pages of 50): the turns of the event loop from the reply's arrival until the list is painted, of
// scrolling it end to end by page steps and back by the wheel, of typing a letter in its search,
// and of leaving it for the home page; the resident memory the open list keeps over the screen it
// was opened from, the highest while it was open, and what is left once home again. The goal of
// every move: no turn over 16 ms of processor time, and none of scrolling over 8 ms (a machine
// twice as slow then still holds a frame); under 300 MiB in all, home again within 20 MiB.
//
// The memory is read as the program runs: the allocator set as the program sets it, and no trim of
// the heap but the program's own (what making a reply left free is this benchmark's, and given back
// once before the screen opens).
//
// The steps come one every 20 ms, as the stall probe's driver gives them (a key held down repeats
// about as fast); the wheel spins fast on a long list, several notches an event, as the probe's
// does. BENCH_STEP_MS=0 gives a step every turn of the loop, faster than any hand; BENCH_SCROLL=0
// leaves the scrolling out (the opening and the letter typed alone). BENCH_END_HOME=1 ends the
// process once home after the first list, so that a heap profiler (heaptrack) lists what the list
// left in use as never freed.
//
//   bench_card_lists [screen ...]   (default: all; offscreen, or QT_QPA_PLATFORM=xcb with DISPLAY)
#include "allocator.h"
#include "screen_fixture.h"
#include "stall_probe/stall_monitor.h"
#include "support/process_memory.h"

#include "platform/widgets/card_list.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace testing_support;
using namespace bench_support;

namespace {
constexpr double kFrameBudgetMs = 16.0;
constexpr double kHalfFrameMs = 8.0;
constexpr int kStepMs = 20;
constexpr int kSettleMs = 200;

const QStringList kArabicNames{"سارة علي", "حسين كاظم",     "زينب كريم", "مصطفى عبد الله",  "نور الهدى",
                               "علي حسن",  "فاطمة الزهراء", "محمد جاسم", "أحمد عبد الرحمن", "مريم يوسف"};
const QStringList kZones{"البصرة", "بغداد الرصافة", "نينوى", "ذي قار", "ميسان"};

QByteArray reply(const QJsonArray& rows) {
  return QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

QString sentence(int seed, int words) {
  static const QStringList vocabulary{"the",   "samples", "arrive",   "late",      "doctor", "asked",
                                      "about", "prices",  "pharmacy", "stock",     "visit",  "again",
                                      "next",  "week",    "needs",    "brochures", "for",    "patients"};
  QString text;
  for (int i = 0; i < words; ++i) {
    if (i) text += u' ';
    text += vocabulary[(seed * 7 + i * 13) % vocabulary.size()];
  }
  return text;
}

QJsonArray posts(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(
        QJsonObject{{"feedback_id", i + 1},
                    {"feedback_timestamp", "2026-12-10 10:00:00"},
                    {"feedback_categories", i % 2 ? "Doctor Complaining" : "Market Feedback"},
                    {"feedback_message", sentence(i, 8 + i % 30)},
                    {"feedback_attachment", i % 5 == 0 ? QStringLiteral("file_%1.pdf").arg(i) : QString()},
                    {"feedback_by", kArabicNames[i % kArabicNames.size()]},
                    {"feedback_by_id", 2 + i % 40},
                    {"feedback_like", i % 7},
                    {"feedback_like_by", i % 7 ? QStringLiteral("Omar,Sara") : QString()}});
  return rows;
}

QJsonArray users(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(
        QJsonObject{{"users_id", i + 1},
                    {"users_name", kArabicNames[i % kArabicNames.size()] + QStringLiteral(" %1").arg(i)},
                    {"users_position", i % 9 ? "Medical Rep." : "Team leader"},
                    {"users_zone", kZones[i % kZones.size()]},
                    {"users_email", QStringLiteral("user%1@zorv.demo").arg(i)},
                    {"users_image", QJsonValue::Null},
                    {"users_adress", "البصرة - العشار"},
                    {"users_birth", "1990-05-01"},
                    {"users_hiring", "2020-09-15"},
                    {"users_phone", "07801234567"},
                    {"users_creation", "2020-09-15 09:00:00"},
                    {"users_approved", i % 11 ? 1 : 0},
                    {"users_rule", 0}});
  return rows;
}

QJsonArray invoices(int first, int count) {
  QJsonArray rows;
  for (int i = first; i < first + count; ++i)
    rows.append(QJsonObject{{"invoice_id", i},
                            {"invoice_timestamp", "2026-12-10 10:00:00"},
                            {"invoice_pharmacy_id", 17},
                            {"invoice_pharmacy", "صيدلية النور"},
                            {"invoice_drugstore_name", QStringLiteral("مذخر الخليج-%1").arg(1000 + i)},
                            {"invoice_date_range", QJsonValue::Null},
                            {"invoice_drugstore_id", "5"},
                            {"invoice_general_bounce", 20},
                            {"invoice_items", "Velocor 10 mg - 10, Gastrolan 40 mg - 5, Zorvex 250 mg - 12"},
                            {"invoice_by", "Sara Ali"},
                            {"invoice_by_id", 41},
                            {"invoice_notes", sentence(i, 6)},
                            {"invoice_approve1", "Pending"},
                            {"invoice_approve2", "Pending"},
                            {"invoice_image", QStringLiteral("invoice_%1.pdf").arg(i)},
                            {"invoice_image_arrival", QJsonValue::Null},
                            {"pharmacy_zone", "البصرة"},
                            {"pharmacy_region", "العشار"},
                            {"pharmacy_name", "صيدلية النور"},
                            {"pharmacy_no", "07701234567"},
                            {"pharmacy_adress", "البصرة / العشار / قرب المستشفى"}});
  return rows;
}

QJsonArray needs(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{{"notification_id", i + 1},
                            {"notification_title", "Need Request"},
                            {"notification_body", kArabicNames[i % kArabicNames.size()]},
                            {"notification_content", sentence(i, 10 + i % 20)},
                            {"notification_page", "Team leader"},
                            {"notification_type", "needs"},
                            {"notification_timestamp", "2026-12-10 10:00:00"},
                            {"notification_topic", "zorv_user_17"}});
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

// The event loop's turns while recording, as the stall probe's monitor sees them.
class TurnClock {
 public:
  using Turn = StallMonitor::Stall;
  TurnClock() {
    monitor()->setTurnWatcher([this](const Turn& turn) {
      if (!m_recording || !m_armed) return;
      // Kept small: a scroll end to end takes tens of thousands of turns, and what the benchmark
      // keeps must not show in the memory it measures.
      Turn kept;
      kept.wallMs = turn.wallMs;
      kept.cpuMs = turn.cpuMs;
      if (turn.cpuMs > kHalfFrameMs) {
        if (!turn.events.empty()) kept.events.push_back(turn.events.front());
        kept.steps = turn.steps;
      }
      m_turns.push_back(std::move(kept));
    });
  }
  ~TurnClock() { monitor()->setTurnWatcher({}); }

  // Runs the loop from a queued `move` until `done` holds, then kSettleMs more.
  std::vector<Turn> record(const std::function<void()>& move, const std::function<bool()>& done,
                           int timeoutMs = 60000) {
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

 private:
  static StallMonitor* monitor() { return static_cast<StallMonitor*>(qApp); }
  bool m_recording = false;
  bool m_armed = false;
  std::vector<Turn> m_turns;
};

struct Figures {
  double longestWall = 0;
  double longestCpu = 0;
  int overBudget = 0;
  int overHalf = 0;  // over 8 ms of processor time
  int turns = 0;
  QString longestWhat;
  QStringList longestSteps;
};

Figures figuresOf(const std::vector<TurnClock::Turn>& turns) {
  Figures f;
  f.turns = int(turns.size());
  for (const TurnClock::Turn& turn : turns) {
    f.longestWall = std::max(f.longestWall, turn.wallMs);
    if (turn.cpuMs > f.longestCpu) {
      f.longestCpu = turn.cpuMs;
      f.longestWhat = turn.events.empty() ? QString() : turn.events.front().what;
      f.longestSteps = turn.steps;
    }
    if (turn.cpuMs > kFrameBudgetMs) ++f.overBudget;
    if (turn.cpuMs > kHalfFrameMs) ++f.overHalf;
  }
  return f;
}

void print(const char* screen, int count, const char* move, const Figures& f) {
  std::printf(
      "%-14s %6d  %-16s turns %5d  longest %6.1f ms (cpu %6.1f)  over 16 ms of cpu %4d  over 8 ms %4d  %s\n",
      screen, count, move, f.turns, f.longestWall, f.longestCpu, f.overBudget, f.overHalf,
      f.overHalf ? qPrintable(f.longestWhat) : "");
  if (f.overHalf && qEnvironmentVariableIsSet("BENCH_STEPS")) {
    // The named steps of the longest turn, summed by name.
    QMap<QString, QPair<int, double>> sums;
    for (const QString& step : f.longestSteps) {
      const qsizetype space = step.lastIndexOf(u' ', step.size() - 4);
      auto& [times, ms] = sums[step.left(space)];
      ++times;
      ms += step.mid(space + 1).chopped(3).toDouble();
    }
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
      std::printf("    %-40s %3d x  %7.2f ms\n", qPrintable(it.key()), it.value().first, it.value().second);
  }
  std::fflush(stdout);
}

struct Screen {
  const char* name;
  const char* route;
  const char* path;
  const char* list;    // the card list's object name
  const char* search;  // the search field's object name, or null
  QVariantMap session;
  std::function<QJsonArray(int)> rows;
  const char* before = nullptr;  // a route opened first (the drug-store home)
};

int stepMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("BENCH_STEP_MS", &ok);
  return ok ? std::max(0, ms) : kStepMs;
}

// Scrolls the list from its top to its end by page steps, or from its end to its top by the wheel,
// a step every stepMs(). On a long list the wheel spins fast: several notches an event, so that it
// goes end to end in about 300 events (at most a page an event), as the stall probe's does.
Figures scrollEndToEnd(TurnClock& clock, platform::CardList* list, bool wheel) {
  QScrollBar* bar = list->verticalScrollBar();
  bar->setValue(wheel ? bar->maximum() : 0);
  clock.record([] {}, [] { return true; });
  QTimer step;
  step.setInterval(stepMs());
  step.setTimerType(Qt::PreciseTimer);
  QObject::connect(&step, &QTimer::timeout, list, [list, bar, wheel] {
    if (!wheel) {
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      return;
    }
    const int notch = std::max(1, bar->singleStep() * QApplication::wheelScrollLines());
    const int range = bar->maximum() - bar->minimum();
    const int notches =
        std::clamp(int(std::ceil(double(range) / (300.0 * notch))), 1, std::max(1, bar->pageStep() / notch));
    const QPoint at = list->viewport()->rect().center();
    QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &event);
  });
  const std::vector<TurnClock::Turn> turns =
      clock.record([&step] { step.start(); },
                   [bar, &step, wheel] {
                     if (wheel ? bar->value() > bar->minimum() : bar->value() < bar->maximum()) return false;
                     step.stop();
                     return true;
                   },
                   1200000);
  step.stop();
  return figuresOf(turns);
}

void run(const Screen& screen, int count, TurnClock& clock) {
  ScreenFixture::Options options;
  options.session = screen.session;
  options.windowSize = QSize(1100, 760);
  options.configure = [](AppConfig& config) {
    config.timeQueryTimeoutMs = 30000;
    config.probeTimeoutMs = 30000;
  };
  ScreenFixture fixture(options);
  fixture.backend.script(QString::fromLatin1(screen.path), ScriptedReply::json(reply(screen.rows(count))));
  if (screen.before) {
    fixture.openAlone(QString::fromLatin1(screen.before));
    clock.record([] {}, [] { return true; });
  }
  malloc_trim(0);
  const double empty = residentMiB();
  const double heapBefore = heapInUseMiB();
  resetPeak();
  auto listOf = [&fixture, &screen]() -> platform::CardList* {
    QWidget* page = fixture.page();
    return page ? page->findChild<platform::CardList*>(QString::fromLatin1(screen.list)) : nullptr;
  };
  const int expected = std::min(count, screen.before ? 50 : count);
  const Figures open = figuresOf(clock.record(
      [&] {
        if (screen.before)
          fixture.open(QString::fromLatin1(screen.route));
        else
          fixture.openAlone(QString::fromLatin1(screen.route));
      },
      [&] {
        platform::CardList* list = listOf();
        return list && list->isVisible() && list->count() == expected && list->cardAt(0);
      }));
  print(screen.name, count, "open", open);
  platform::CardList* list = listOf();
  if (!list) return;
  // BENCH_SHOTS=<folder>: a picture of the window as the list opened, and half way down it.
  const QString shots = qEnvironmentVariable("BENCH_SHOTS");
  const auto shoot = [&](const char* when) {
    if (shots.isEmpty()) return;
    fixture.page()->window()->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                              .arg(shots, QLatin1String(screen.name))
                                              .arg(count)
                                              .arg(QLatin1String(when)));
  };
  shoot("open");
  if (screen.before) {
    // Ten more pages, each through "Load More" at the end of the list.
    for (int page = 1; page <= 10; ++page) {
      fixture.backend.script(QString::fromLatin1(screen.path),
                             ScriptedReply::json(reply(invoices(1 + page * 50, 50))));
      const int wanted = 50 * (page + 1);
      const Figures more = figuresOf(clock.record(
          [list] {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            if (auto* button = list->footer()
                                   ? list->footer()->findChild<QAbstractButton*>("loadMoreInvoices")
                                   : nullptr)
              button->click();
          },
          [list, wanted] {
            return list->count() == wanted && list->footer() &&
                   list->footer()->findChild<QAbstractButton*>("loadMoreInvoices");
          }));
      print(screen.name, wanted, qPrintable(QStringLiteral("load more %1").arg(page)), more);
    }
  }
  if (!shots.isEmpty()) {
    list->showRow(list->count() / 2);
    clock.record([] {}, [] { return true; });
    shoot("middle");
    list->verticalScrollBar()->setValue(0);
  }
  // What the fake backend (in this process) recorded of the requests is not the list's memory.
  fixture.backend.clear();
  const double opened = residentMiB();
  if (qEnvironmentVariable("BENCH_SCROLL") != QLatin1String("0")) {
    // Nor what it records of the pictures the cards fetch as they come into view (tens of thousands
    // of requests end to end): forgotten as they come.
    QTimer forget;
    QObject::connect(&forget, &QTimer::timeout, &fixture.backend, [&fixture] { fixture.backend.clear(); });
    forget.start(250);
    print(screen.name, list->count(), "page steps", scrollEndToEnd(clock, list, false));
    print(screen.name, list->count(), "wheel", scrollEndToEnd(clock, list, true));
  }
  if (qEnvironmentVariableIsSet("BENCH_STEPS")) {
    fixture.backend.clear();
    std::printf("    widgets alive %d, memory opened %.1f, after scrolling %.1f MiB\n",
                int(QApplication::allWidgets().size()), opened, residentMiB());
  }
  if (screen.search) {
    QWidget* field = fixture.page()->findChild<QWidget*>(QString::fromLatin1(screen.search));
    QLineEdit* editor = field ? field->findChild<QLineEdit*>() : nullptr;
    if (editor) {
      const int before = list->count();
      const Figures typed = figuresOf(clock.record([editor] { editor->insert(QStringLiteral("1")); },
                                                   [list, before] { return list->count() != before; }));
      print(screen.name, before, "a letter typed", typed);
    }
  }
  fixture.backend.clear();
  const int shown = list->count();
  const double withList = residentMiB();
  const double highest = statusMiB("VmHWM");
  // Home again once the screen's background work is done too: its frees, and the pass that gives
  // the freed pages back (once the program has been left alone a second).
  const QPointer<QWidget> page = fixture.page();
  print(screen.name, shown, "leave",
        figuresOf(clock.record([&] { fixture.router().offAllNamed(QStringLiteral("/home")); },
                               [&] { return page.isNull(); })));
  clock.record([] {},
               [] {
                 return QThreadPool::globalInstance()->activeThreadCount() == 0 &&
                        !qApp->property("freedMemoryPending").toBool();
               });
  fixture.backend.clear();
  std::printf(
      "%-14s %6d  memory: %.1f MiB over the screen before (%.1f MiB in all), highest %.1f MiB, home again "
      "%+.1f MiB (heap in use %+.1f; held free by the allocator %.1f)\n",
      screen.name, shown, withList - empty, withList, highest, residentMiB() - empty,
      heapInUseMiB() - heapBefore, heapFreeMiB());
  std::fflush(stdout);
  if (qEnvironmentVariableIsSet("BENCH_END_HOME")) std::exit(0);
}
}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it before its first thread.
  runner::setUpAllocator();
  StallMonitor app(argc, argv, kFrameBudgetMs);
  app.start();
  QStringList wanted;
  for (int i = 1; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
  const QVariantMap rep{{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", "0"}};
  const QVariantMap manager{
      {"username", "Omar Hadi"}, {"zone", "البصرة, ذي قار"}, {"rule", "2"}, {"position", "Manager"}};
  const QVariantMap supervisor{
      {"username", "Omar Hadi"}, {"zone", "البصرة, ذي قار"}, {"rule", "1"}, {"position", "Supervisor"}};
  const QVariantMap leader{
      {"username", "Omar Hadi"}, {"zone", "البصرة"}, {"rule", "1"}, {"position", "Team leader"}};
  const std::vector<Screen> screens{
      {"feedback", "/FeedbackStart", "/API2/feedback/feedback_view.php", "feedbackList", nullptr, rep, posts},
      {"family", "/family", "/API2/users/users.php", "familyList", "familySearchField", rep, users},
      {"users", "/DashbordView", "/API2/dashbord/dashbord.php", "usersList", "usersSearchField", manager,
       users},
      {"needs", "/NeedsRequsetView", "/API2/needs/new_needs.php", "needsList", nullptr, leader, needs},
      {"items", "/items", "/API2/items/items.php", "itemsList", "itemsSearchField", rep, products},
      {"invoices", "/InvoicesView", "/API2/drug_store/invoices_data.php", "invoiceList", nullptr, supervisor,
       [](int count) { return invoices(1, count); }, "/DrugStoreHome"},
  };
  TurnClock clock;
  for (const Screen& screen : screens) {
    if (!wanted.isEmpty() && !wanted.contains(QString::fromLatin1(screen.name))) continue;
    if (screen.before) {
      run(screen, 50, clock);
      continue;
    }
    QList<int> counts{100, 1000, 10000};
    // BENCH_COUNTS=10000 (or "100,1000"): only these sizes.
    if (qEnvironmentVariableIsSet("BENCH_COUNTS")) {
      counts.clear();
      for (const QString& count : qEnvironmentVariable("BENCH_COUNTS").split(u',')) counts << count.toInt();
    }
    for (int count : counts) run(screen, count, clock);
  }
  return 0;
}
