// One keystroke's narrowing of a dropdown of 20,000 entries, against a plain loop doing the same
// lower-case test over the same texts. The narrowing includes the view catching up: the list's
// layout and a paint of the rows on screen. A keystroke must stay within one frame at 60 Hz.
#include "platform/widgets/searchable_dropdown.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kEntries = 20000;
constexpr double kFrameMs = 1000.0 / 60.0;

// Names as the doctors' lists hold them: Latin and Arabic mixed, with a number to keep them apart.
QString nameFor(int i) {
  static const QStringList latin{"Karim", "Sara",  "Omar",  "Huda",   "Ali",
                                 "Noor",  "Yusuf", "Layla", "Hassan", "Maryam"};
  static const QStringList arabic{"كريم", "سارة", "عمر", "هدى", "علي", "نور", "يوسف", "ليلى", "حسن", "مريم"};
  static const QStringList family{"Haddad", "Saleh", "Jaber", "Khalil", "Mansour"};
  if (i % 2 == 0) return QStringLiteral("Dr. %1 %2 %3").arg(latin[i % 10], family[(i / 10) % 5]).arg(i);
  return QStringLiteral("د. %1 %2").arg(arabic[(i / 3) % 10]).arg(i);
}

struct Screen {
  QMainWindow window;
  platform::SearchableDropdown* dropdown = nullptr;
  QListView* list = nullptr;
  QStringList names;
};

// One window with the dropdown open over 20,000 records, shown by their names; built once.
Screen& screen() {
  static std::unique_ptr<Screen> made;
  if (made) return *made;
  made = std::make_unique<Screen>();
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  made->dropdown = new platform::SearchableDropdown;
  layout->addWidget(made->dropdown);
  layout->addStretch(1);
  made->window.setCentralWidget(page);
  made->window.resize(800, 900);
  made->window.show();
  QVariantList items;
  items.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    made->names << nameFor(i);
    items << QVariantMap{{QStringLiteral("id"), i}, {QStringLiteral("name"), made->names.last()}};
  }
  platform::DropdownLooks looks;
  looks.openDurationMs = 0;
  made->dropdown->setLooks(looks);
  made->dropdown->setItems(items);
  made->dropdown->setItemLabel(
      [](const QVariant& item) { return item.toMap().value(QStringLiteral("name")).toString(); });
  made->dropdown->setSearchable(true);
  made->dropdown->openMenu();
  made->list = made->dropdown->menu()->findChild<QListView*>(QStringLiteral("dropdownList"));
  return *made;
}
}  // namespace

// Alternates between two search texts a keystroke apart, so every round really narrows anew.
static void BM_DropdownKeystroke(benchmark::State& state, const char* before, const char* after) {
  Screen& s = screen();
  const QString texts[2] = {QString::fromUtf8(before), QString::fromUtf8(after)};
  auto* search = s.dropdown->menu()->findChild<QLineEdit*>(QStringLiteral("dropdownSearch"));
  double worstMs = 0;
  double totalMs = 0;
  qint64 rounds = 0;
  int rows = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    search->setText(texts[rounds % 2]);  // the key, which restarts the search timer
    s.dropdown->filterNow();             // the timer firing
    s.list->doItemsLayout();             // the view catching up
    s.list->viewport()->repaint();
    rows = s.dropdown->listModel()->rowCount();
    benchmark::DoNotOptimize(rows);
    const double ms = timer.nsecsElapsed() / 1e6;
    worstMs = qMax(worstMs, ms);
    totalMs += ms;
    ++rounds;
  }
  state.counters["rows"] = rows;
  state.counters["worst_ms"] = worstMs;
  if (rounds > 0 && totalMs / rounds >= kFrameMs)
    state.SkipWithError("a keystroke takes longer than a frame");
}
BENCHMARK_CAPTURE(BM_DropdownKeystroke, latin, "ka", "kar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DropdownKeystroke, arabic, "ع", "عم")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DropdownKeystroke, no_match, "zq", "zqx")->Unit(benchmark::kMillisecond);

// The same lower-case test, plainly, over the same 20,000 names.
static void BM_PlainLoop(benchmark::State& state, const char* before, const char* after) {
  const QStringList& names = screen().names;
  const QString texts[2] = {QString::fromUtf8(before).toLower(), QString::fromUtf8(after).toLower()};
  qint64 rounds = 0;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    const QString& needle = texts[rounds % 2];
    for (const QString& name : names) hits += name.toLower().contains(needle) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    ++rounds;
  }
  state.counters["rows"] = hits;
}
BENCHMARK_CAPTURE(BM_PlainLoop, latin, "ka", "kar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoop, arabic, "ع", "عم")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainLoop, no_match, "zq", "zqx")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
