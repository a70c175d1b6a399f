/*
 * Drives the single-choice and multiple-choice dropdowns inside a real window and checks what the
 * user sees, what the callbacks report and what survives closing or deletion. A typical test
 * builds its widget through showOnPage(), opens the menu, types or clicks through the small
 * helpers, then compares the shown rows, the state and the reported values. Loads are either
 * finished at once or held at a Gate, so a test decides when a result arrives relative to closing,
 * reopening or deleting. Clicks on rows have to wait until the opening animation is over, because
 * the rows have no settled place before that.
 */
#include "app_fixture.h"
#include "keyboard.h"
#include "settle.h"
#include "test_paths.h"

#include "model/design/app_icons.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/form_state.h"
#include "model/design/validators.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include "platform/state/router.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using platform::ItemListModel;
using platform::SearchableDropdownBase;
using testing_support::AppFixture;
using testing_support::findByName;
using MenuState = platform::SearchableDropdownBase::MenuState;

using testing_support::picturePath;
using testing_support::waitPast;

namespace {
// Holds a loader back until the test lets it go.
class Gate : public QObject {
  Q_OBJECT
 public:
  // The signal is not remembered: it frees the loads waiting at this moment, and a load that
  // starts later needs another call.
  void open() { emit opened(); }
  int passed = 0;  // loads let through; the dropdown has taken each result by the time it counts
 signals:
  void opened();
};

// Lets the loads waiting at `gate` go on; true once one has ended.
bool letThrough(Gate& gate) {
  // Taken before the gate opens, so it does not matter whether the load resumes inside the signal
  // or in a later event. Comparing with the old count also lets one gate serve twice: the second
  // time it waits for 1 to become 2.
  const int before = gate.passed;
  gate.open();
  // Runs the event loop while it waits, and gives false after 5 seconds, so a load that never ends
  // fails the caller's QVERIFY instead of hanging the run.
  return QTest::qWaitFor([&] { return gate.passed > before; }, 5000);
}

// Never suspends, so the task is already finished when the loader returns it; that is why callers
// may compare the shown items right after openMenu(), without waiting.
QCoro::Task<QVariantList> readyList(QVariantList items) { co_return items; }

// Waits at the gate, then returns `items`, or throws `failure` when one is given.
QCoro::Task<QVariantList> gatedList(Gate* gate, QVariantList items, QString failure = {}) {
  // The items and the failure text are taken by value, so they live in the coroutine's frame
  // across this wait. The gate is only pointed to and must outlive the load.
  co_await qCoro(gate, &Gate::opened);
  // Counted ahead of the throw, so letThrough() sees a failing load end as well.
  ++gate->passed;
  // The exception is kept in the task and comes out where the result is awaited, so its text can
  // reach the menu's failure page.
  if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
  co_return items;
}

// QVariantMap keeps its keys sorted, so "id" comes before "name" in the text form; the expected
// "{id: 3, name: Ali}" and the search for "id: 7" rest on that.
QVariantMap record(int id, const QString& name) {
  return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// Serves as the itemLabel of records. An item that is not a map gives an empty string, since the
// lookup falls on an empty map.
QString nameOf(const QVariant& item) { return item.toMap().value(QStringLiteral("name")).toString(); }

// A page holding the widgets `build` makes, one under the other, shown as the current page.
template <class T>
T* showOnPage(AppFixture& app, std::function<T*()> build) {
  // Filled in while the router builds the page. Callers use the returned pointer at once, so the
  // page has to be built before offAllNamed() returns; otherwise they would get null.
  T* made = nullptr;
  app.addPage(QStringLiteral("/form"), [&](platform::PageContext&, QWidget* page) {
    // The fixture's page is taken to be a QLabel, and the cast does not check it. Its text is
    // cleared so that it does not show behind the widgets.
    static_cast<QLabel*>(page)->clear();
    auto* layout = new QVBoxLayout(page);
    made = build();
    layout->addWidget(made);
    // Takes up the spare height, which keeps the widget at the top of the page with room below for
    // its menu.
    layout->addStretch(1);
  });
  app.router().offAllNamed(QStringLiteral("/form"));
  return made;
}

// Searches from menu() and not from the dropdown, because the menu is a child of the window and so
// is not among the dropdown's own children.
QLineEdit* searchBox(SearchableDropdownBase* dropdown) {
  return findByName<QLineEdit>(dropdown->menu(), QStringLiteral("dropdownSearch"));
}
QListView* listOf(SearchableDropdownBase* dropdown) {
  return findByName<QListView>(dropdown->menu(), QStringLiteral("dropdownList"));
}
// The text of the label a page of the menu ("dropdownEmpty", "dropdownFailure") shows.
QString pageText(SearchableDropdownBase* dropdown, const QString& page) {
  QWidget* holder = findByName(dropdown->menu(), page);
  // A marker that no real message equals, so a hidden page can be told from a visible one without
  // a label, which gives an empty string.
  if (!holder || !holder->isVisible()) return QStringLiteral("<hidden>");
  auto* label = holder->findChild<QLabel*>();
  return label ? label->text() : QString();
}
// Texts of the chosen items' tags, which sit in the dropdown itself and not in its menu. They come
// in child order, so comparing the list checks the order of the tags too. Each tag must hold a
// "dropdownTagText" label.
QStringList tagTexts(QWidget* dropdown) {
  QStringList texts;
  for (auto* tag : dropdown->findChildren<QWidget*>(QStringLiteral("dropdownTag")))
    texts << tag->findChild<QLabel*>(QStringLiteral("dropdownTagText"))->text();
  return texts;
}
// `row` counts the rows shown now, after any search, not the full list of items. The row must be
// in view and the menu fully open, or the computed point misses it.
void clickRow(SearchableDropdownBase* dropdown, int row) {
  QListView* list = listOf(dropdown);
  // An item view gets its mouse events through the viewport, and visualRect() is in the viewport's
  // coordinates, so the click goes there and not to the list.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(row, 0)).center());
}
// Types as the user does; non-Latin text goes in as one insertion.
void type(SearchableDropdownBase* dropdown, const QString& text) {
  QLineEdit* box = searchBox(dropdown);
  bool latin = true;
  // One character outside ASCII is enough to send the whole text through insert(), since
  // keyClicks() works on Latin key codes. "bag" is typed key by key, "بغ" goes in at once.
  for (QChar c : text) latin = latin && c.unicode() < 0x80;
  if (latin)
    QTest::keyClicks(box, text);
  else
    box->insert(text);
}

// The default callback does nothing, so tests that do not look at reports still hand over
// something callable.
CustomDropMenuOptions cityOptions(std::function<void(const QVariant&)> onChanged = [](const QVariant&) {}) {
  CustomDropMenuOptions options;
  // Tests rely on these words: "ba" fits Baghdad and Basra but not Erbil, and the letter ب is in
  // both Arabic names. A new city containing either would change their expected rows.
  options.items = {QStringLiteral("Baghdad"), QStringLiteral("Basra"), QStringLiteral("Erbil"),
                   QStringLiteral("بغداد"), QStringLiteral("البصرة")};
  options.onChanged = std::move(onChanged);
  options.hint = QStringLiteral("Choose from list.");
  options.label = QStringLiteral("City");
  options.searchable = true;
  return options;
}

CustomDropMenuMultiOptions dayOptions(std::function<void(const QVariantList&)> onChanged) {
  CustomDropMenuMultiOptions options;
  // Tests tap by row number, so this order matters: 0 is Saturday, 1 Sunday, 2 Monday and 3
  // Tuesday.
  options.items = {QStringLiteral("Saturday"), QStringLiteral("Sunday"), QStringLiteral("Monday"),
                   QStringLiteral("Tuesday")};
  options.onChanged = std::move(onChanged);
  options.hint = QStringLiteral("Choose from list");
  options.popupTitle = QStringLiteral("Chose the day(s) off");
  options.searchable = true;
  return options;
}
// The cities (single choice, "Basra" chosen) or the days (multiple choice, "Sunday" chosen) on a
// page, with the loader and the empty view given.
SearchableDropdownBase* eitherDropdown(AppFixture& app, bool multiple, platform::DropdownLoader loader,
                                       platform::DropdownEmptyView empty = {}) {
  // Capturing by reference is enough in both branches, because showOnPage() has run the builder by
  // the time it returns. The loader and the view may both be left empty.
  if (multiple) {
    return showOnPage<CustomDropMenuMulti>(app, [&] {
      CustomDropMenuMultiOptions options = dayOptions([](const QVariantList&) {});
      options.selectedItems = {QStringLiteral("Sunday")};
      options.loadItems = loader;
      options.emptyView = empty;
      return new CustomDropMenuMulti(options);
    });
  }
  return showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.selectedItem = QStringLiteral("Basra");
    options.loadItems = loader;
    options.emptyView = empty;
    return new CustomDropMenu(options);
  });
}
}  // namespace

// QtTest runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that show widgets make their own AppFixture, so no page, menu or
// choice passes from one to the next.
class TestDropdowns : public QObject {
  Q_OBJECT
 private slots:
  void itemTextForms_data();
  void itemTextForms();

  // Loading
  void loaderAskedOncePerOpening();
  void waitingThenList();
  void failureViews_data();
  void failureViews();
  void staleLoadDoesNotReplaceNewerList();
  void destroyedWhileLoading();
  void receiverMayDeleteTheDropdown();

  // Search
  void searchNarrows_data();
  void searchNarrows();
  void searchWaitsOneSecondAfterTheLastKey();
  void emptyViews_data();
  void emptyViews();
  void searchControllerHoldsTheText();

  // Choosing
  void singleChoiceShowsAndReports();
  void customRowsAreDrawnByTheCallersView();
  void multiOkReportsTheOrderChosen();
  void multiKeepsTicksHiddenBySearch();
  void tagCloseRemovesIt();
  void keyboardTicksTheRowItMarks_data();
  void keyboardTicksTheRowItMarks();

  // The menu as an overlay
  void menuOpensUnderTheFieldInTheWindow();
  void tapOutsideAndEscapeClose();
  void escapeInADialogClosesOnlyTheMenu();

  // Forms
  void validation();

  void pictures();
};

// Each row pairs an item with its exact text. A whole double drops its fraction, so 12.0 reads
// "12", an invalid variant reads "null" instead of nothing, and maps and lists are written out
// with their members inside.
void TestDropdowns::itemTextForms_data() {
  QTest::addColumn<QVariant>("item");
  QTest::addColumn<QString>("text");
  QTest::newRow("text") << QVariant(QStringLiteral("Basra")) << "Basra";
  QTest::newRow("whole double") << QVariant(12.0) << "12";
  QTest::newRow("fraction") << QVariant(2.5) << "2.5";
  QTest::newRow("boolean") << QVariant(true) << "true";
  QTest::newRow("nothing") << QVariant() << "null";
  QTest::newRow("record") << QVariant(record(3, QStringLiteral("Ali"))) << "{id: 3, name: Ali}";
  QTest::newRow("list") << QVariant(QVariantList{1, QStringLiteral("a")}) << "[1, a]";
}

void TestDropdowns::itemTextForms() {
  QFETCH(QVariant, item);
  QFETCH(QString, text);
  QCOMPARE(platform::dropdownItemText(item), text);
}

void TestDropdowns::loaderAskedOncePerOpening() {
  AppFixture app;
  // One entry for each call of the loader, holding the search text it was given, so both the
  // number of loads and their argument can be checked.
  QStringList asked;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.items = {QStringLiteral("Fixed")};
    options.loadItems = [&asked](QString search) {
      asked << search;
      return readyList({QStringLiteral("Baghdad"), QStringLiteral("Basra")});
    };
    auto* made = new CustomDropMenu(options);
    // Shortens the wait after typing, which is 1000 ms by default, to keep the test quick.
    made->setSearchDelay(10);
    return made;
  });
  QVERIFY(asked.isEmpty());  // nothing before the first opening
  menu->openMenu();
  QCOMPARE(asked, QStringList{QString()});
  // The fixed items come first and the loaded ones follow.
  QCOMPARE(menu->shownItems(), (QVariantList{"Fixed", "Baghdad", "Basra"}));

  type(menu, QStringLiteral("bas"));
  // Retried, because the rows change when the search timer fires and not at the key press. Of the
  // three items only "Basra" contains "bas".
  QTRY_COMPARE(menu->shownItems(), QVariantList{"Basra"});
  QCOMPARE(asked.size(), 1);  // narrowing never loads again

  menu->closeMenu();
  menu->openMenu();
  QCOMPARE(searchBox(menu)->text(), QString());  // each opening starts with an empty search
  QCOMPARE(asked, (QStringList{QString(), QString()}));
  // Three rows and not five: the second load replaces what the first one brought instead of adding
  // to it.
  QCOMPARE(menu->shownItems(), (QVariantList{"Fixed", "Baghdad", "Basra"}));
}

void TestDropdowns::waitingThenList() {
  AppFixture app;
  Gate gate;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.items = {QStringLiteral("Fixed")};
    // The lambda is no coroutine itself. It hands the gate's address to gatedList(), whose frame
    // keeps it, so nothing reaches back into the lambda's captures once the load is suspended.
    options.loadItems = [&gate](QString) { return gatedList(&gate, {QStringLiteral("Loaded")}); };
    auto* made = new CustomDropMenu(options);
    made->setSearchDelay(10);
    return made;
  });
  menu->openMenu();
  // The fixed item is already known, yet the menu stays on the waiting page until the loader ends,
  // so the user never sees half a list.
  QCOMPARE(menu->menuState(), MenuState::Loading);
  QWidget* waiting = findByName(menu->menu(), QStringLiteral("dropdownLoading"));
  QVERIFY(waiting->isVisible());
  QVERIFY(waiting->findChild<WaitingIndicator*>());
  QVERIFY(!listOf(menu)->isVisible());
  // What is typed meanwhile applies once the items are there.
  type(menu, QStringLiteral("load"));
  QVERIFY(waitPast(30));  // the search timer has fired
  // A search that fires during the load must not switch the page to the list or to the empty view.
  QCOMPARE(menu->menuState(), MenuState::Loading);
  QVERIFY(letThrough(gate));
  QCOMPARE(menu->menuState(), MenuState::List);
  QVERIFY(listOf(menu)->isVisible());
  // "Fixed" is missing because it does not contain "load": the text typed during the wait is
  // applied to the joined list, fixed items included.
  QCOMPARE(menu->shownItems(), QVariantList{"Loaded"});
}

void TestDropdowns::failureViews_data() {
  QTest::addColumn<bool>("multiple");
  QTest::addColumn<QString>("shown");
  // The two dropdowns treat a failed load differently: the single choice shows a set text and
  // hides the reason, the multiple choice shows the exception's own text.
  QTest::newRow("single choice") << false << "No Data";
  QTest::newRow("multiple choice shows the failure") << true << "server down";
}

void TestDropdowns::failureViews() {
  QFETCH(bool, multiple);
  QFETCH(QString, shown);
  AppFixture app;
  Gate gate;
  platform::DropdownLoader failing = [&gate](QString) {
    return gatedList(&gate, {}, QStringLiteral("server down"));
  };
  SearchableDropdownBase* dropdown = eitherDropdown(app, multiple, failing);
  dropdown->openMenu();
  // Until the gate opens the load is still pending, so the failure page can only be checked after
  // this.
  QVERIFY(letThrough(gate));
  QCOMPARE(dropdown->menuState(), MenuState::Failure);
  QCOMPARE(pageText(dropdown, QStringLiteral("dropdownFailure")), shown);
  QVERIFY(!listOf(dropdown)->isVisible());
  // The field keeps its choice.
  dropdown->closeMenu();
  if (multiple)
    QCOMPARE(tagTexts(dropdown), QStringList{"Sunday"});
  else
    QCOMPARE(dropdown->field()->text(), QStringLiteral("Basra"));
}

void TestDropdowns::staleLoadDoesNotReplaceNewerList() {
  AppFixture app;
  Gate slow;
  // Tells the first load, which is held at the gate, from the later ones, which end at once.
  int calls = 0;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.items = {};
    options.loadItems = [&](QString) {
      // With calls at 0 the first opening gets the slow "First" load; the second opening raises it
      // to 2 and gets "Second" immediately.
      return ++calls == 1 ? gatedList(&slow, {QStringLiteral("First")})
                          : readyList({QStringLiteral("Second")});
    };
    return new CustomDropMenu(options);
  });
  // Closing does not end the first load. It stays at the gate while the second opening loads and
  // shows its own list, so the two end in reverse order.
  menu->openMenu();
  menu->closeMenu();
  menu->openMenu();
  QCOMPARE(menu->shownItems(), QVariantList{"Second"});
  QVERIFY(letThrough(slow));  // the first opening's load ends late
  QCOMPARE(menu->menuState(), MenuState::List);
  QCOMPARE(menu->shownItems(), QVariantList{"Second"});
  // A load that ends after its menu closed leaves the list alone.
  calls = 0;
  // With the counter back at 0 this opening waits at the gate again, so its load is still pending
  // when the menu closes.
  menu->closeMenu();
  menu->openMenu();
  menu->closeMenu();
  QVERIFY(letThrough(slow));
  QVERIFY(!menu->isMenuOpen());
  // There are no fixed items here, so any entry could only come from a load. Empty means that the
  // late "First" was dropped and that "Second" did not stay behind either.
  QVERIFY(menu->listModel()->all().isEmpty());
}

void TestDropdowns::destroyedWhileLoading() {
  AppFixture app;
  Gate gate;
  int reported = 0;
  // A QPointer turns null when its object is destroyed, so the test can follow the dropdown, and
  // below its overlay, without touching freed memory.
  QPointer<CustomDropMenu> menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions([&](const QVariant&) { ++reported; });
    options.loadItems = [&gate](QString) { return gatedList(&gate, {QStringLiteral("Late")}); };
    return new CustomDropMenu(options);
  });
  menu->openMenu();
  QPointer<QWidget> overlay = menu->menu();
  QVERIFY(overlay->isVisible());
  delete menu.data();
  // The overlay is a child of the window, so Qt does not delete it along with the dropdown. It has
  // to be hidden at once and may be destroyed later, once events are handled, which the retry
  // below waits for.
  QVERIFY(!overlay->isVisible());  // the overlay leaves the window with its field
  QTRY_VERIFY(!overlay);
  QVERIFY(letThrough(gate));  // the loader ends after its dropdown went
  // Gives anything the ended load may have queued a chance to run before the checks that nothing
  // was reported and no menu came back.
  QCoreApplication::processEvents();
  QCOMPARE(reported, 0);
  QVERIFY(!findByName(&app.window(), QStringLiteral("dropdownMenu")));
}

// A page rebuilt from the callback deletes the dropdown inside its own row's or button's tap.
void TestDropdowns::receiverMayDeleteTheDropdown() {
  AppFixture app;
  QPointer<CustomDropMenu> single;
  // The callback captures the pointer by reference, and it is assigned only when showOnPage()
  // returns. That works because the callback first runs at the click, well after the assignment.
  single = showOnPage<CustomDropMenu>(
      app, [&] { return new CustomDropMenu(cityOptions([&](const QVariant&) { delete single; })); });
  single->openMenu();
  QTRY_VERIFY(!single->isMenuOpening());
  // The callback runs inside this click, so when the call returns the dropdown is already gone.
  // Code that runs in the dropdown after reporting must not touch its members.
  clickRow(single, 0);
  QVERIFY(!single);
  QPointer<CustomDropMenuMulti> multi;
  multi = showOnPage<CustomDropMenuMulti>(app, [&] {
    CustomDropMenuMultiOptions options = dayOptions([&](const QVariantList&) { delete multi; });
    // One chosen day is needed, since only a tag has the close button that is clicked below.
    options.selectedItems = {QStringLiteral("Sunday")};
    return new CustomDropMenuMulti(options);
  });
  // This path reports without the menu ever being opened, so it covers deletion from inside the
  // button's own signal.
  QTest::mouseClick(multi->findChild<QToolButton*>(QStringLiteral("dropdownTagClose")), Qt::LeftButton);
  QVERIFY(!multi);
  QTRY_VERIFY(!findByName(&app.window(), QStringLiteral("dropdownMenu")));  // the overlay went with it
}

void TestDropdowns::searchNarrows_data() {
  QTest::addColumn<QVariantList>("items");
  QTest::addColumn<bool>("labelled");
  QTest::addColumn<QString>("search");
  QTest::addColumn<QVariantList>("kept");
  // QVariant reads these plain literals as UTF-8 and stores them as QString, so the Arabic ones
  // compare equal to what the menu shows.
  const QVariantList cities{"Baghdad", "Basra", "Erbil", "بغداد", "البصرة"};
  QTest::newRow("lower case finds capitals") << cities << false << "bag" << QVariantList{"Baghdad"};
  QTest::newRow("capitals find lower case") << cities << false << "SR" << QVariantList{"Basra"};
  QTest::newRow("inside the word") << cities << false << "rb" << QVariantList{"Erbil"};
  QTest::newRow("Arabic") << cities << false << "بغ" << QVariantList{"بغداد"};
  QTest::newRow("Arabic, two entries") << cities << false << "ب" << QVariantList{"بغداد", "البصرة"};
  // Matching ignores case and place in the word: "b" fits the capital in Baghdad and Basra and the
  // small letter inside Erbil. The result keeps the order of the list, with no ranking by where
  // the match is.
  QTest::newRow("in list order") << cities << false << "b" << QVariantList{"Baghdad", "Basra", "Erbil"};
  QTest::newRow("no match") << cities << false << "zz" << QVariantList{};
  const QVariantList doctors{record(7, "Dr. Sara"), record(12, "Dr. Omar"), record(30, "د. علي")};
  QTest::newRow("label") << doctors << true << "omar" << QVariantList{doctors[1]};
  QTest::newRow("Arabic label") << doctors << true << "علي" << QVariantList{doctors[2]};
  // The text form comes first: a record is found by its other fields as well.
  QTest::newRow("text form of a record") << doctors << true << "id: 7" << QVariantList{doctors[0]};
  // Without a label the record's text is "{id: 12, name: Dr. Omar}", which still contains "omar"
  // when case is ignored.
  QTest::newRow("text form without a label") << doctors << false << "omar" << QVariantList{doctors[1]};
}

void TestDropdowns::searchNarrows() {
  QFETCH(QVariantList, items);
  QFETCH(bool, labelled);
  QFETCH(QString, search);
  QFETCH(QVariantList, kept);
  AppFixture app;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.items = items;
    if (labelled) options.itemLabel = nameOf;
    auto* made = new CustomDropMenu(options);
    made->setSearchDelay(10);
    return made;
  });
  menu->openMenu();
  // Makes sure all items are there before typing, so the shorter list afterwards must come from
  // the search.
  QCOMPARE(menu->shownItems(), items);
  type(menu, search);
  QTRY_COMPARE(menu->shownItems(), kept);
  // A search without a match changes the state too, not only the rows, because the menu then shows
  // another page.
  QCOMPARE(menu->menuState(), kept.isEmpty() ? MenuState::Empty : MenuState::List);
  // Clearing the search brings every item back.
  searchBox(menu)->clear();
  QTRY_COMPARE(menu->shownItems(), items);
}

void TestDropdowns::searchWaitsOneSecondAfterTheLastKey() {
  AppFixture app;
  auto* menu = showOnPage<CustomDropMenu>(app, [] { return new CustomDropMenu(cityOptions()); });
  QCOMPARE(menu->searchDelay(), 1000);
  menu->openMenu();
  const QVariantList all = menu->shownItems();
  QElapsedTimer sinceLastKey;
  QList<qint64> narrowed;  // when the rows changed, after the last key
  // The model's reset marks the moment the rows change. Recording the time there is more exact
  // than polling the shown items.
  connect(menu->listModel(), &QAbstractItemModel::modelReset, this,
          [&] { narrowed << sinceLastKey.elapsed(); });
  type(menu, QStringLiteral("b"));
  QCOMPARE(menu->shownItems(), all);  // not at the key itself
  // No event is handled while the thread sleeps, so no timer can fire before the second key comes.
  QThread::msleep(400);
  type(menu, QStringLiteral("a"));
  // Started after the key press, while the search timer started during it, so the measured time
  // can fall slightly short of 1000 ms. The limit of 995 below leaves room for that.
  sinceLastKey.start();
  QCOMPARE(menu->shownItems(), all);
  QTRY_VERIFY_WITH_TIMEOUT(!narrowed.isEmpty(), 5000);
  // The second key started the wait over: a timer left running would have fired 600 ms after it.
  // A precise timer never fires early, so this holds however slow the machine is.
  QVERIFY2(narrowed.first() >= 995, qPrintable(QString::number(narrowed.first())));
  QCOMPARE(menu->shownItems(), (QVariantList{"Baghdad", "Basra"}));
  // 1000 * 11 / 10 gives 1100 ms, a little more than one full delay, enough for a second timer to
  // show itself.
  QVERIFY(waitPast(menu->searchDelay() * 11 / 10));  // a timer still running would have fired again
  QCOMPARE(narrowed.size(), 1);                      // once for both keys
}

void TestDropdowns::emptyViews_data() {
  QTest::addColumn<bool>("multiple");
  QTest::addColumn<bool>("ownView");
  QTest::addColumn<QString>("shown");
  // The built-in texts differ between the two dropdowns, while a view from the caller replaces
  // both in the same way.
  QTest::newRow("single choice") << false << false << "Not Found";
  QTest::newRow("multiple choice") << true << false << "No result found.";
  QTest::newRow("single choice, the caller's view") << false << true << "nothing for zzz";
  QTest::newRow("multiple choice, the caller's view") << true << true << "nothing for zzz";
}

void TestDropdowns::emptyViews() {
  QFETCH(bool, multiple);
  QFETCH(bool, ownView);
  QFETCH(QString, shown);
  AppFixture app;
  platform::DropdownEmptyView view;
  if (ownView) {
    // Receives the text being searched for, so "zzz" becomes "nothing for zzz". Plain text format
    // keeps whatever was typed from being read as markup.
    view = [](const QString& search) {
      auto* label = new QLabel(QStringLiteral("nothing for ") + search);
      label->setTextFormat(Qt::PlainText);
      return label;
    };
  }
  SearchableDropdownBase* dropdown = eitherDropdown(app, multiple, {}, view);
  dropdown->setSearchDelay(10);
  dropdown->openMenu();
  // Before the search the list has rows, so the empty page must not show yet.
  QCOMPARE(pageText(dropdown, QStringLiteral("dropdownEmpty")), QStringLiteral("<hidden>"));
  type(dropdown, QStringLiteral("zzz"));
  QTRY_COMPARE(dropdown->menuState(), MenuState::Empty);
  QCOMPARE(pageText(dropdown, QStringLiteral("dropdownEmpty")), shown);
  QVERIFY(!listOf(dropdown)->isVisible());
}

void TestDropdowns::searchControllerHoldsTheText() {
  AppFixture app;
  // Starts with text in it, to show that opening the menu clears even what the caller had left
  // there.
  QLineEdit holder(QStringLiteral("left from before"));
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.searchController = &holder;
    return new CustomDropMenu(options);
  });
  menu->openMenu();
  QCOMPARE(holder.text(), QString());
  type(menu, QStringLiteral("erb"));
  // The text is in the holder at once. Only the narrowing waits for the search delay, which is
  // left at its default here.
  QCOMPARE(holder.text(), QStringLiteral("erb"));
  menu->closeMenu();
  // Closing keeps the text, so the caller can still read what was searched; the next opening is
  // what clears it.
  QCOMPARE(holder.text(), QStringLiteral("erb"));
  menu->openMenu();
  QCOMPARE(holder.text(), QString());
}

void TestDropdowns::singleChoiceShowsAndReports() {
  AppFixture app;
  QVariantList reported;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions([&](const QVariant& item) { reported << item; });
    options.items = {record(1, QStringLiteral("Baghdad")), record(2, QStringLiteral("Basra"))};
    options.itemLabel = nameOf;
    return new CustomDropMenu(options);
  });
  QCOMPARE(menu->field()->text(), QString());
  QCOMPARE(menu->field()->placeholderText(), QStringLiteral("Choose from list."));
  menu->openMenu();
  QTRY_VERIFY(!menu->isMenuOpening());
  // The row shows the label, not the record's "{id: 2, name: Basra}" form.
  QCOMPARE(listOf(menu)->model()->index(1, 0).data().toString(), QStringLiteral("Basra"));
  clickRow(menu, 1);  // a real tap on the second row
  QVERIFY(!menu->isMenuOpen());
  QVERIFY(!menu->menu()->isVisible());
  // The callback gets the whole record although the row and the field show only the name.
  QCOMPARE(reported, QVariantList{record(2, QStringLiteral("Basra"))});
  QCOMPARE(menu->field()->text(), QStringLiteral("Basra"));
  QCOMPARE(menu->selectedItem(), QVariant(record(2, QStringLiteral("Basra"))));
  // The chosen row is marked at the next opening.
  menu->openMenu();
  QVERIFY(menu->listModel()->index(1).data(ItemListModel::SelectedRole).toBool());
  QVERIFY(!menu->listModel()->index(0).data(ItemListModel::SelectedRole).toBool());
  QVERIFY(menu->listModel()->index(1).data(Qt::BackgroundRole).isValid());
  // There are two rows, so row 5 does not exist. The call returns false, reports nothing and
  // leaves the menu open for the next tap.
  QVERIFY(!menu->tapRow(5));
  // The item is found by value: this is a newly made record equal to the first one, not the same
  // object.
  QVERIFY(menu->tapItem(record(1, QStringLiteral("Baghdad"))));
  QCOMPARE(menu->field()->text(), QStringLiteral("Baghdad"));
  // One report from the click and one from tapItem(); the refused tap added none.
  QCOMPARE(reported.size(), 2);
  QVERIFY(!menu->tapRow(0));  // a closed menu has no rows to tap
}

void TestDropdowns::customRowsAreDrawnByTheCallersView() {
  AppFixture app;
  QList<QPair<QString, bool>> built;
  auto* menu = showOnPage<CustomDropMenu>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.items = {record(1, QStringLiteral("Ali")), record(2, QStringLiteral("Omar"))};
    // Read from the list set just above, so the items have to be filled in first.
    options.selectedItem = options.items[1];
    options.itemLabel = nameOf;
    options.itemView = [&built](const QVariant& item, bool selected) {
      built << qMakePair(nameOf(item), selected);
      auto* row = new QLabel(nameOf(item) + QStringLiteral("\nzone"));
      row->setTextFormat(Qt::PlainText);
      // An unusual height, so the check below can tell that the row takes its size from the
      // caller's widget and not from a default.
      row->setFixedHeight(57);
      return row;
    };
    return new CustomDropMenu(options);
  });
  menu->openMenu();
  QTRY_VERIFY(!menu->isMenuOpening());
  QListView* list = listOf(menu);
  QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 57);
  // Asks only whether the pair occurs, because a view may be built more than once for the same
  // row.
  QVERIFY(built.contains(qMakePair(QStringLiteral("Ali"), false)));
  QVERIFY(built.contains(qMakePair(QStringLiteral("Omar"), true)));
  clickRow(menu, 0);
  QCOMPARE(menu->field()->text(), QStringLiteral("Ali"));
}

void TestDropdowns::keyboardTicksTheRowItMarks_data() {
  QTest::addColumn<bool>("searchable");
  QTest::addColumn<bool>("clicked");  // the menu opened with a click rather than Space
  QTest::newRow("list alone") << false << false;
  QTest::newRow("list alone, opened with a click") << false << true;
  QTest::newRow("under a search box") << true << false;
}

// Opened from the keyboard, the multiple choice's list marks the row the keys stand on from the
// moment it has them (the first), the mark follows the arrows, and Space ticks the marked row as
// Enter does.
void TestDropdowns::keyboardTicksTheRowItMarks() {
  QFETCH(bool, searchable);
  QFETCH(bool, clicked);
  AppFixture app;
  QList<QVariantList> reported;
  auto* menu = showOnPage<CustomDropMenuMulti>(app, [&] {
    CustomDropMenuMultiOptions options = dayOptions([&](const QVariantList& items) { reported << items; });
    options.searchable = searchable;
    return new CustomDropMenuMulti(options);
  });
  QWidget* window = &app.window();
  // Key presses go to the focus widget of the active window, so without this the keys below could
  // be lost.
  QVERIFY(testing_support::activate(window));
  menu->field()->setFocus();
  if (clicked)
    QTest::mouseClick(menu->field(), Qt::LeftButton);
  else
    testing_support::press(window, Qt::Key_Space);
  QTRY_VERIFY(menu->isMenuOpen() && !menu->isMenuOpening());
  QListView* list = listOf(menu);
  // With a search box the focus lands there first, and Tab takes it on to the list. Without one
  // the list has the focus straight away.
  if (searchable) {
    QCOMPARE(testing_support::focused(), searchBox(menu));
    testing_support::press(window, Qt::Key_Tab);
  }
  QCOMPARE(testing_support::focused(), list);
  QCOMPARE(list->currentIndex().row(), 0);
  // Compares what is painted rather than a model role, so the mark must really be visible to the
  // user.
  const auto rowPicture = [list](int row) {
    return list->viewport()->grab(list->visualRect(list->model()->index(row, 0))).toImage();
  };
  // Row 0 with the mark and without a tick. It serves twice: the picture must differ once the mark
  // moves on and be the same again when it returns.
  const QImage marked = rowPicture(0);
  QVERIFY(menu->menu()->grab().save(
      picturePath(QStringLiteral("multi-choice-marked-%1.png").arg(searchable ? "search" : "list"))));
  testing_support::press(window, Qt::Key_Down);
  QCOMPARE(list->currentIndex().row(), 1);
  QVERIFY2(rowPicture(0) != marked, "the first row still looks marked, or never did");
  testing_support::press(window, Qt::Key_Space);  // Sunday
  QCOMPARE(menu->tickedItems(), QVariantList{"Sunday"});
  testing_support::press(window, Qt::Key_Up);
  // Only Sunday is ticked so far, so row 0 looks exactly as it did at first.
  QCOMPARE(rowPicture(0), marked);
  testing_support::press(window, Qt::Key_Space);  // Saturday
  testing_support::press(window, Qt::Key_Down);
  testing_support::press(window, Qt::Key_Down);
  testing_support::press(window, Qt::Key_Return);  // Monday, as Enter did before
  QVERIFY(menu->isMenuOpen());
  menu->confirm();
  // The keys went to row 1, then 0, then 2, and the report follows that order, not the list's.
  QCOMPARE(reported, QList<QVariantList>{(QVariantList{"Sunday", "Saturday", "Monday"})});
}

void TestDropdowns::multiOkReportsTheOrderChosen() {
  AppFixture app;
  QList<QVariantList> reported;
  auto* menu = showOnPage<CustomDropMenuMulti>(app, [&] {
    return new CustomDropMenuMulti(dayOptions([&](const QVariantList& items) { reported << items; }));
  });
  QVERIFY(tagTexts(menu).isEmpty());
  QCOMPARE(menu->field()->placeholderText(), QStringLiteral("Choose from list"));
  menu->openMenu();
  QCOMPARE(findByName<QLabel>(menu->menu(), QStringLiteral("dropdownHeading"))->text(),
           QStringLiteral("Chose the day(s) off"));
  QTRY_VERIFY(!menu->isMenuOpening());
  clickRow(menu, 2);  // Monday first
  QVERIFY(menu->tapRow(0));
  QCOMPARE(menu->listModel()->index(2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Unlike the single choice, a tap here only ticks; the choice is taken over and reported at OK.
  QVERIFY(menu->isMenuOpen());  // ticking leaves the menu open
  QVERIFY(reported.isEmpty());
  QTest::mouseClick(findByName<QPushButton>(menu->menu(), QStringLiteral("dropdownOk")), Qt::LeftButton);
  QVERIFY(!menu->isMenuOpen());
  // In the order chosen, not in the list's.
  QCOMPARE(reported, QList<QVariantList>{(QVariantList{"Monday", "Saturday"})});
  QCOMPARE(tagTexts(menu), (QStringList{"Monday", "Saturday"}));
  // The hint gives way as soon as there are tags, and comes back when the last one is removed.
  QCOMPARE(menu->field()->placeholderText(), QString());
  // The next opening ticks the chosen ones; a tick added goes last, an untick and a tick again too.
  menu->openMenu();
  // tickedItems() follows the list, so Saturday comes before Monday although Monday was chosen
  // first.
  QCOMPARE(menu->tickedItems(), (QVariantList{"Saturday", "Monday"}));
  // The choice starts as Monday, Saturday. Sunday joins at the end, Monday goes and then comes
  // back last, which leaves Saturday, Sunday, Monday.
  QVERIFY(menu->tapRow(1));  // Sunday
  QVERIFY(menu->tapRow(2));  // Monday off
  QVERIFY(menu->tapRow(2));  // and on again
  QTest::mouseClick(findByName<QPushButton>(menu->menu(), QStringLiteral("dropdownOk")), Qt::LeftButton);
  QCOMPARE(reported.last(), (QVariantList{"Saturday", "Sunday", "Monday"}));
  // Unticking one reports the rest, in their order.
  menu->openMenu();
  QVERIFY(menu->tapRow(1));
  QTest::mouseClick(findByName<QPushButton>(menu->menu(), QStringLiteral("dropdownOk")), Qt::LeftButton);
  QCOMPARE(reported.last(), (QVariantList{"Saturday", "Monday"}));
  // Closing without OK changes nothing.
  menu->openMenu();
  QVERIFY(menu->tapRow(3));
  menu->closeMenu();
  QCOMPARE(menu->selectedItems(), (QVariantList{"Saturday", "Monday"}));
  // Three openings ended with OK; the fourth, with Tuesday ticked, was closed without it and is
  // not reported.
  QCOMPARE(reported.size(), 3);
}

void TestDropdowns::multiKeepsTicksHiddenBySearch() {
  AppFixture app;
  QVariantList reported;
  Gate gate;
  auto* menu = showOnPage<CustomDropMenuMulti>(app, [&] {
    CustomDropMenuMultiOptions options = dayOptions([&](const QVariantList& items) { reported = items; });
    // A chosen item that no list contains has no row to tick, but it must not get lost when the
    // user confirms.
    options.selectedItems = {QStringLiteral("Tuesday"), QStringLiteral("Holiday")};  // "Holiday": in no list
    options.loadItems = [&gate](QString) { return gatedList(&gate, {QStringLiteral("Friday")}); };
    return new CustomDropMenuMulti(options);
  });
  // Checks the model's own rules each time it changes, and any breach counts as a test failure.
  // Repeated narrowing and ticking is where wrong signals would show up.
  QAbstractItemModelTester tester(menu->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  menu->setSearchDelay(10);
  menu->openMenu();
  QVERIFY(letThrough(gate));
  type(menu, QStringLiteral("fri"));
  QTRY_COMPARE(menu->shownItems(), QVariantList{"Friday"});
  QVERIFY(menu->tapRow(0));
  // Clearing and typing follow each other directly, with no events handled between them, so the
  // full list need not appear before "sun" is applied.
  searchBox(menu)->clear();
  type(menu, QStringLiteral("sun"));
  QTRY_COMPARE(menu->shownItems(), QVariantList{"Sunday"});
  QVERIFY(menu->tapRow(0));
  QCOMPARE(menu->listModel()->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  searchBox(menu)->clear();
  // The four fixed days plus the loaded Friday.
  QTRY_COMPARE(menu->shownItems().size(), 5);
  // Only ticks that have a row, in list order, so "Holiday" is absent here although it is still
  // chosen.
  QCOMPARE(menu->tickedItems(), (QVariantList{"Sunday", "Tuesday", "Friday"}));
  menu->confirm();
  // The earlier choice first, as it was, then the new ticks in the order they were made.
  QCOMPARE(reported, (QVariantList{"Tuesday", "Holiday", "Friday", "Sunday"}));
}

void TestDropdowns::tagCloseRemovesIt() {
  AppFixture app;
  QList<QVariantList> reported;
  const QString markup = QStringLiteral("<b>Bold</b> & <i>co</i>");  // shown as it is, never as markup
  auto* menu = showOnPage<CustomDropMenuMulti>(app, [&] {
    CustomDropMenuMultiOptions options = dayOptions([&](const QVariantList& items) { reported << items; });
    // Added as the fifth item, which makes it row 4 in the check below.
    options.items << markup;
    options.selectedItems = {QStringLiteral("Saturday"), markup, QStringLiteral("Monday")};
    return new CustomDropMenuMulti(options);
  });
  QCOMPARE(tagTexts(menu), (QStringList{"Saturday", markup, "Monday"}));
  // Every label in the field is checked, since one left on automatic format would draw the bold
  // text instead of the signs.
  for (auto* label : menu->findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
  QList<QToolButton*> closes = menu->findChildren<QToolButton*>(QStringLiteral("dropdownTagClose"));
  QCOMPARE(closes.size(), 3);
  // The middle tag, so the check shows that the clicked one goes and its neighbours keep their
  // order.
  QTest::mouseClick(closes[1], Qt::LeftButton);
  QCOMPARE(reported, QList<QVariantList>{(QVariantList{"Saturday", "Monday"})});
  QCOMPARE(tagTexts(menu), (QStringList{"Saturday", "Monday"}));
  QCOMPARE(menu->selectedItems(), (QVariantList{"Saturday", "Monday"}));
  QVERIFY(!menu->isMenuOpen());  // the close button does not open the menu
  menu->openMenu();
  QCOMPARE(menu->listModel()->index(4).data().toString(), markup);
  for (auto* label : menu->menu()->findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
  menu->closeMenu();
  // The button is looked up afresh in each round, because closing a tag changes the set. The two
  // clicks leave first Monday and then nothing.
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(menu->findChildren<QToolButton*>(QStringLiteral("dropdownTagClose")).first(),
                      Qt::LeftButton);
  QCOMPARE(reported.last(), QVariantList{});
  QCOMPARE(menu->field()->placeholderText(), QStringLiteral("Choose from list"));
}

void TestDropdowns::menuOpensUnderTheFieldInTheWindow() {
  AppFixture app;
  auto* menu = showOnPage<CustomDropMenu>(app, [] {
    CustomDropMenuOptions options = cityOptions();
    // With the cities this makes 105 rows, far more than fit, so the menu has to stop at its
    // greatest height.
    for (int i = 0; i < 100; ++i) options.items << QStringLiteral("Entry %1").arg(i);
    return new CustomDropMenu(options);
  });
  QCOMPARE(menu->layout()->contentsMargins(), QMargins(20, 10, 20, 10));
  menu->openMenu();
  QWidget* overlay = menu->menu();
  QCOMPARE(overlay->parentWidget(), menu->window());  // an overlay in the window, not a window
  QVERIFY(!overlay->isWindow());
  // Qt draws siblings in child order with the last one on top, so the last place in the list means
  // that nothing covers the menu.
  QCOMPARE(overlay->parentWidget()->children().last(), overlay);  // raised over everything
  QVERIFY(menu->isMenuOpening());
  QVERIFY(overlay->height() < 100);  // the opening grows it over 300 ms
  QTRY_VERIFY(!menu->isMenuOpening());
  // The overlay's geometry is in the window's coordinates, so the field's rectangle is mapped
  // there before the two are compared.
  const QRect field(menu->field()->mapTo(menu->window(), QPoint(0, 0)), menu->field()->size());
  // QRect::bottom() is the last row inside the rectangle, so a strictly greater top means that the
  // two do not overlap.
  QVERIFY(overlay->geometry().top() > field.bottom());
  QCOMPARE(overlay->x(), field.x());
  QCOMPARE(overlay->width(), field.width());
  QCOMPARE(overlay->height(), 350);  // at most
  // Few rows: no higher than its content.
  menu->closeMenu();
  // Items set while the menu is closed are used at the next opening. The overlay pointer stays
  // valid, as the same widget is shown again.
  menu->setItems({QStringLiteral("One"), QStringLiteral("Two")});
  menu->openMenu();
  QTRY_VERIFY(!menu->isMenuOpening());
  QVERIFY(overlay->height() < 200);
  // Both rows fit without scrolling, so the menu was not cut too short either.
  QVERIFY(listOf(menu)->height() >= 2 * listOf(menu)->sizeHintForRow(0));
}

void TestDropdowns::tapOutsideAndEscapeClose() {
  AppFixture app;
  auto* menu = showOnPage<CustomDropMenu>(app, [] { return new CustomDropMenu(cityOptions()); });
  menu->openMenu();
  QWidget* barrier = findByName(&app.window(), QStringLiteral("dropdownBarrier"));
  QVERIFY(barrier->isVisible());
  // The bottom right corner is far from the menu, which hangs under a field at the top of the
  // page.
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(barrier->width() - 5, barrier->height() - 5));
  QVERIFY(!menu->isMenuOpen());
  QVERIFY(!barrier->isVisible());
  // A tap inside the menu, off the rows, leaves it open.
  menu->openMenu();
  // Three pixels from the left edge at half height, which falls in the menu's margin beside the
  // rows.
  QTest::mouseClick(menu->menu(), Qt::LeftButton, {}, QPoint(3, menu->menu()->height() / 2));
  QVERIFY(menu->isMenuOpen());
  QTest::keyClick(searchBox(menu), Qt::Key_Escape);
  QVERIFY(!menu->isMenuOpen());
  // The field opens it from the keyboard too.
  QTest::keyClick(menu->field(), Qt::Key_Space);
  QVERIFY(menu->isMenuOpen());
  // The arrow works both ways; with the menu open a click on it closes the menu.
  QTest::mouseClick(findByName<QToolButton>(menu, QStringLiteral("dropdownArrow")), Qt::LeftButton);
  QVERIFY(!menu->isMenuOpen());
}

void TestDropdowns::escapeInADialogClosesOnlyTheMenu() {
  AppFixture app;
  app.addPage(QStringLiteral("/home"));
  app.router().offAllNamed(QStringLiteral("/home"));
  auto* content = new QWidget;
  content->setMinimumSize(400, 200);
  auto* layout = new QVBoxLayout(content);
  auto* menu = new CustomDropMenu(cityOptions());
  layout->addWidget(menu);
  app.router().showDialog(content, {true, QStringLiteral("settings")});
  menu->openMenu();
  QVERIFY(menu->isMenuOpen());
  // The dialog closes on Escape as well, so the menu has to use this key press up and not pass it
  // on.
  QTest::keyClick(searchBox(menu), Qt::Key_Escape);
  QVERIFY(!menu->isMenuOpen());
  QCOMPARE(app.router().openDialogs().size(), 1);
  // With the menu closed the field lets Escape through, and now the dialog takes it.
  QTest::keyClick(menu->field(), Qt::Key_Escape);
  QVERIFY(app.router().openDialogs().isEmpty());
}

void TestDropdowns::validation() {
  AppFixture app;
  FormState form;
  // A start value that no dropdown would give, so the test can tell "saved as nothing chosen" from
  // "never saved".
  QVariant saved = QStringLiteral("untouched");
  QList<QVariantList> validated;
  CustomDropMenu* menu = nullptr;
  CustomDropMenuMulti* days = nullptr;
  // The two dropdowns are handed out through the captured pointers, so the returned container is
  // not needed.
  showOnPage<QWidget>(app, [&] {
    CustomDropMenuOptions options = cityOptions();
    options.validator = requiredFieldValidator;
    options.onSaved = [&saved](const QVariant& item) { saved = item; };
    CustomDropMenuMultiOptions multi = dayOptions([](const QVariantList&) {});
    multi.validator = [&validated](const QVariantList& items) {
      validated << items;
      return requiredValueValidator(items);
    };
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    // Passing the form to the constructor is what signs the dropdown up with it, as the field
    // count of 2 shows.
    column->addWidget(menu = new CustomDropMenu(options, &form));
    column->addWidget(days = new CustomDropMenuMulti(multi, &form));
    return both;
  });
  QCOMPARE(form.fieldCount(), 2);
  auto* error = findByName<QLabel>(menu, QStringLiteral("dropdownError"));
  auto* daysError = findByName<QLabel>(days, QStringLiteral("dropdownError"));
  QVERIFY(!error->isVisible());
  QVERIFY(!form.validate());
  // Every message at once, plain, in fontStyleForError, with the outline turned red.
  QCOMPARE(error->text(), QStringLiteral("This Is Required"));
  QCOMPARE(daysError->text(), QStringLiteral("This is required"));
  QVERIFY(error->isVisible() && daysError->isVisible());
  QCOMPARE(error->textFormat(), Qt::PlainText);
  QCOMPARE(error->font().pixelSize(), 13);
  QCOMPARE(error->palette().color(QPalette::WindowText), QColor::fromRgba(AppColors::kDestructiveRed));
  QVERIFY(menu->field()->property("validationError").toBool());
  const QImage red = menu->field()->grab().toImage();  // the pixel at the middle of the left edge
  // Half way down the left edge the outline runs straight, away from the corners.
  QCOMPARE(red.pixelColor(0, red.height() / 2), QColor::fromRgba(AppColors::kErrorBorder));
  // Saving does not ask whether the form is valid: it hands over an invalid variant in place of
  // "untouched".
  form.save();
  QVERIFY(!saved.isValid());  // nothing chosen

  menu->openMenu();
  QVERIFY(menu->tapItem(QStringLiteral("Erbil")));
  QVERIFY(error->isVisible());  // a message stays until the next validation
  days->openMenu();
  // tapRow() does not depend on where the rows are on screen, so there is no need to wait for the
  // opening to end.
  days->tapRow(3);
  days->tapRow(1);
  days->confirm();
  QVERIFY(form.validate());
  QVERIFY(!error->isVisible() && !daysError->isVisible());
  QVERIFY(!menu->field()->property("validationError").toBool());
  // Each validation adds an entry, so the last one belongs to the second validate() call.
  QCOMPARE(validated.last(), (QVariantList{"Tuesday", "Sunday"}));  // in the order chosen
  form.save();
  QCOMPARE(saved, QVariant(QStringLiteral("Erbil")));
}

void TestDropdowns::pictures() {
  // A new fixture for each mode, so widgets are built under the theme they are pictured in.
  for (const bool dark : {false, true}) {
    AppFixture app({700, 720}, {{"isDarkMode", dark}});
    // Without this check, a setting that had no effect would only show up later as a puzzling
    // wrong colour.
    QCOMPARE(isDarkModeInForce(), dark);
    CustomDropMenu* single = nullptr;
    CustomDropMenuMulti* multi = nullptr;
    app.addPage(QStringLiteral("/form"), [&](platform::PageContext&, QWidget* page) {
      static_cast<QLabel*>(page)->clear();
      auto* layout = new QVBoxLayout(page);
      CustomDropMenuOptions options = cityOptions();
      options.prefixIcon = AppIcons::kLocationOn;
      options.selectedItem = QStringLiteral("Basra");
      single = new CustomDropMenu(options);
      CustomDropMenuMultiOptions days = dayOptions([](const QVariantList&) {});
      days.label = QStringLiteral("Day off");
      days.selectedItems = {QStringLiteral("Saturday"), QStringLiteral("Monday")};
      multi = new CustomDropMenuMulti(days);
      layout->addWidget(single);
      layout->addWidget(multi);
      layout->addStretch(1);
    });
    app.router().offAllNamed(QStringLiteral("/form"));
    // The prefix icon is drawn in the accent, as a text field's is.
    auto* icon = single->findChild<QLabel*>(QStringLiteral("dropdownPrefixIcon"));
    QVERIFY(icon);
    const QImage glyph = icon->grab().toImage();
    int accentPixels = 0;
    // Counts exact matches only. Smoothed edges are blends of two colours and drop out, so more
    // than 10 hits means that the body of the icon has the accent colour.
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x)
        accentPixels += glyph.pixelColor(x, y) == AppColors::accent() ? 1 : 0;
    QVERIFY2(accentPixels > 10, qPrintable(QString::number(accentPixels)));
    // A picture of the window with the menu open; the menu's surface is `surface`.
    const auto picture = [&](SearchableDropdownBase* dropdown, const QString& name, const QColor& surface) {
      dropdown->openMenu();
      // A failed check leaves only this lambda, so the test goes on to the next picture although
      // it is already marked as failed.
      QTRY_VERIFY(!dropdown->isMenuOpening());
      const QImage image = app.window().grab().toImage();
      QVERIFY(
          image.save(picturePath(QStringLiteral("dropdown-%1-%2.png").arg(name, dark ? "dark" : "light"))));
      // Half way across and 4 pixels down, above the menu's contents, where only its background is
      // painted.
      const QPoint inMenu = dropdown->menu()->mapTo(&app.window(), QPoint(dropdown->menu()->width() / 2, 4));
      QCOMPARE(image.pixelColor(inMenu), surface);
      dropdown->closeMenu();
    };
    // The expected backgrounds agree in light mode but not in dark: the single choice uses the
    // theme's dark surface, the multiple choice plain black.
    picture(single, QStringLiteral("single"), dark ? AppColors::darkSurface() : QColor(Qt::white));
    picture(multi, QStringLiteral("multi"), dark ? QColor(Qt::black) : QColor(Qt::white));
  }
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT classes are defined in a source file and not in a header.
QTEST_MAIN(TestDropdowns)
#include "tst_dropdowns.moc"
