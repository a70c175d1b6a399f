// The home screen: its tiles by role, position and tenant, the bell, the tabs, the quick search, the
// session refresh and the back gesture.
#include "keyboard.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/homepage/homepagecon.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_con.h"
#include "model/design/customtextformfield.h"
#include "view/homepage/homepages.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/pull_to_refresh.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {
// The script, the request counts and the field checks all name this endpoint through one constant,
// so a changed path cannot leave one of them looking at another address.
const char* kProfile = "/API2/users/profile.php";

// The row goes into the reply as it stands, so it must already be a JSON object. The envelope says
// "success" whatever the row holds, which lets a test offer wrong types inside an otherwise
// accepted reply.
QByteArray profileReply(const QByteArray& row) { return R"({"status":"success","data":[)" + row + "]}"; }

// Signed in as `session` says, through the splash's real checks, on the home screen.
struct Home : ScreenFixture {
  // The base class is built before anything of Home exists, so its options come from a static
  // method that needs no object.
  explicit Home(const QVariantMap& session = {}) : ScreenFixture(options(session)) {}
  static Options options(const QVariantMap& session) {
    Options options;
    // Without arguments a test gets a field user. The two topics are the ones that go with rule
    // "0", so a later "zorv1" can only come from a refresh.
    options.session = {
        {"rule", "0"}, {"position", "Medical Rep."}, {"topicList", QStringList{"zorv", "zorv0"}}};
    // insert() overwrites a key that is there already: {"rule", "2"} replaces the role and leaves
    // the position at "Medical Rep.".
    for (auto it = session.begin(); it != session.end(); ++it) options.session.insert(it.key(), it.value());
    // The page of the quick search is not in this list, as its test waits for the request that the
    // page itself sends.
    options.pages = {"/dailyreportform",  "/DatabaseDetailsView", "/MSLDashboard",
                     "/MiniDashbordView", "/DashbordView",        "/NotificationPage"};
    return options;
  }
  platform::Preferences* prefs() { return &preferences(); }
  // The base's name is needed here: this method hides the template of the same name, so an
  // unqualified call would not find it.
  HomePageCon* controller() { return ScreenFixture::controller<HomePageCon>(); }
  // The tiles come a couple of turns after the page.
  HomePages* tab() {
    // The search runs afresh on each call, so after a rebuild it gives the new tab and not a
    // remembered one. When no tab turns up, it returns null only after the whole default wait of
    // five seconds.
    if (!QTest::qWaitFor([this] { return page()->findChild<HomePages*>() != nullptr; })) return nullptr;
    return page()->findChild<HomePages*>();
  }
  QToolButton* bell() { return find<QToolButton>("homeBell"); }
  QLabel* badge() { return find<QLabel>("homeBellBadge"); }
};

// Keeps the order and the repetitions of the tiles, since both are part of what the tests compare.
QStringList captions(const QList<CategoryTile*>& tiles) {
  QStringList list;
  for (const CategoryTile* tile : tiles) list << tile->title();
  return list;
}

// Folds the route and the way it opens into one text, so that one list comparison covers both:
// "/items" with replaceAll set becomes "/items (all)". The brackets around the choice are needed
// because + binds tighter than ?:.
QStringList routes(const QList<HomeTile>& tiles) {
  QStringList list;
  for (const HomeTile& tile : tiles) list << tile.route + (tile.replaceAll ? " (all)" : " (top)");
  return list;
}

// Keeps a value that was never stored (nullptr) apart from the stored text "null"; the table has a
// row for each.
std::optional<QString> opt(const char* text) {
  return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}
}  // namespace

// The slots share no state: those that need the app build their own Home, which is torn down when
// the slot returns, so they can run alone or in another order. Qt Test pairs each slot with the
// table of the same name ending in _data.
class TestHome : public QObject {
  Q_OBJECT
 private slots:
  void tilesByRole_data();
  void tilesByRole();
  void tabShowsTheSessionsTiles();
  void tileOpensItsRoute();
  void bellCountsUnread();
  void reportTabReplacesTheStack();
  void otherTabsShowTheirContent();
  void tabsFromTheKeyboard_data();
  void tabsFromTheKeyboard();
  void quickSearchOpensTheResults();
  void refreshWritesInOrder();
  void refreshWithoutRuleStoresNull();
  void refreshFailureWritesNothing_data();
  void refreshFailureWritesNothing();
  void refreshByF5();
  void backGestureAsksToExit();
  void updatePromptTexts();
};

void TestHome::tilesByRole_data() {
  QTest::addColumn<std::optional<QString>>("rule");
  QTest::addColumn<std::optional<QString>>("position");
  QTest::addColumn<std::optional<QString>>("company");
  QTest::addColumn<QStringList>("services");
  QTest::addColumn<QStringList>("dashboard");

  // The field user's lists are the base of the table; several rows below copy and change them, so
  // an edit here changes what those rows expect too.
  const QStringList fieldServices{"/DatabaseDetailsView (top)", "/SurveyRegionAdminView (all)",
                                  "/PlanStartView2 (all)",      "/NeedsRequsetView (all)",
                                  "/vacationview (all)",        "/FeedbackStart (all)"};
  const QStringList fieldDashboard{"/AnalysisDetailsView (top)",
                                   "/gallerybycategories (all)",
                                   "/TaskAndNotesView (top)",
                                   "/DrugStoreHome (all)",
                                   "/items (all)",
                                   "/family (all)"};
  QTest::newRow("field user, zorv") << opt("0") << opt("Medical Rep.") << opt("zorv") << fieldServices
                                    << fieldDashboard;
  QStringList noDrugStore = fieldDashboard;
  // removeAll() compares the whole text with its suffix. If the entry above were respelled and
  // this one not, nothing would be removed and the row would wrongly expect the tile.
  noDrugStore.removeAll("/DrugStoreHome (all)");
  QTest::newRow("field user, another firm")
      << opt("0") << opt("Medical Rep.") << opt("acme") << fieldServices << noDrugStore;
  // Role 1 differs from the field user in its database and analysis screens, which go by name, and
  // gains two dashboard tiles, the second one at the very end.
  QTest::newRow("zone leader")
      << opt("1") << opt("Team leader") << opt("zorv")
      << QStringList{"/DatabaseByNameView (top)", "/SurveyRegionAdminView (all)", "/PlanStartView2 (all)",
                     "/NeedsRequsetView (all)",   "/vacationview (all)",          "/FeedbackStart (all)"}
      << QStringList{"/AnalysisByName (top)",   "/MSLDashboard (top)",    "/gallerybycategories (all)",
                     "/TaskAndNotesView (top)", "/DrugStoreHome (all)",   "/items (all)",
                     "/family (all)",           "/MiniDashbordView (all)"};
  // Role 2 works by zone, and its survey has a route of its own. The last route has no leading
  // "/", and the comparison takes it literally; what it opens is checked in tileOpensItsRoute().
  QTest::newRow("company-wide") << opt("2") << opt("Manager") << opt("zorv")
                                << QStringList{"/DatabaseByZoneView (top)", "/survey (all)",
                                               "/PlanStartView2 (all)",     "/NeedsRequsetView (all)",
                                               "/vacationview (all)",       "/FeedbackStart (all)"}
                                << QStringList{"/AnalysisByZoneView (top)",
                                               "/MSLDashboard (top)",
                                               "/gallerybycategories (all)",
                                               "/TaskAndNotesView (top)",
                                               "/DrugStoreHome (all)",
                                               "/items (all)",
                                               "/family (all)",
                                               "DashbordView (all)"};
  QStringList mslServices = fieldServices;
  mslServices.prepend("/MSLDashboard (all)");
  // The order of these two steps matters: after the prepend the database tile has moved from index
  // 0 to 1. Set before it, index 1 would overwrite the survey instead.
  mslServices[1] = "/DatabaseByNameView (top)";
  // The two tiles come from different rules: the position puts one first among the services, where
  // it replaces the stack, and the role puts the other on the dashboard, where it opens on top.
  QTest::newRow("MSL leader sees MSL Dashboard twice")
      << opt("1") << opt("MSL") << opt("zorv") << mslServices
      << QStringList{"/AnalysisByName (top)",   "/MSLDashboard (top)",    "/gallerybycategories (all)",
                     "/TaskAndNotesView (top)", "/DrugStoreHome (all)",   "/items (all)",
                     "/family (all)",           "/MiniDashbordView (all)"};
  QStringList juniorServices = fieldServices;
  juniorServices.prepend("/MSLDashboard (all)");
  // The position alone adds the service tile. The dashboard stays the field user's, because its
  // MSL tile depends on the role.
  QTest::newRow("MSL Junior field user")
      << opt("0") << opt("MSL Junior") << opt("zorv") << juniorServices << fieldDashboard;
  // A missing role, stored as "null", opens no leader or company-wide screen.
  QTest::newRow("role stored as null")
      << opt("null") << opt("Medical Rep.") << opt("zorv") << fieldServices << fieldDashboard;
  // With nothing stored the tiles are the field user's, less the drug store, which needs the
  // company "zorv".
  QTest::newRow("nothing stored") << opt(nullptr) << opt(nullptr) << opt(nullptr) << fieldServices
                                  << noDrugStore;
  // Each value misses by a little: a trailing space, lower case, a capital letter. None may match,
  // so the role falls back to field user and neither the MSL tile nor the drug store appears.
  QTest::newRow("exact comparison") << opt("1 ") << opt("msl") << opt("Zorv") << fieldServices << noDrugStore;
}

void TestHome::tilesByRole() {
  QFETCH(std::optional<QString>, rule);
  QFETCH(std::optional<QString>, position);
  QFETCH(std::optional<QString>, company);
  QFETCH(QStringList, services);
  QFETCH(QStringList, dashboard);
  // Calls the function directly, without an app or a stored session, so a failing row points at
  // the choice of tiles and not at the screen.
  const HomeTiles tiles = homeTiles(rule, position, company);
  QCOMPARE(routes(tiles.services), services);
  QCOMPARE(routes(tiles.dashboard), dashboard);
}

void TestHome::tabShowsTheSessionsTiles() {
  Home home({{"rule", "1"}, {"position", "MSL"}});
  QCOMPARE(home.app->router().stackNames(), QStringList{"/home"});
  QVERIFY(home.tab());
  // These are the captions for the table's MSL leader row, now read from the widgets: this shows
  // that the stored role and position reach homeTiles() and that the screen keeps its order.
  QCOMPARE(captions(home.tab()->serviceTiles()), (QStringList{"MSL Dashboard", "Database", "Survey", "Plan",
                                                              "Needs Request", "Vacation", "Feedback"}));
  QCOMPARE(captions(home.tab()->dashboardTiles()),
           (QStringList{"Analysis", "MSL Dashboard", "Gallery", "ToDo", "Drug Store", "Product", "Family",
                        "Users Management"}));
}

void TestHome::tileOpensItsRoute() {
  Home home;
  // "Database" opens the own reports on top of the home screen.
  QTest::mouseClick(home.tab()->serviceTiles().at(0)->card(), Qt::LeftButton);
  QCOMPARE(home.app->router().stackNames(), (QStringList{"/home", "/DatabaseDetailsView"}));
  // The page is opened with no arguments at all; an empty map is what it receives.
  QCOMPARE(home.opened.last().second.toMap(), QVariantMap());
  home.app->router().back();
  QTRY_COMPARE(home.app->router().stackNames(), QStringList{"/home"});

  // "Users Management" of a company-wide user replaces everything through the name without "/".
  Home manager({{"rule", "2"}});
  // The first app is still alive beside this one until the slot ends, so everything from here on
  // goes through `manager`.
  QTest::mouseClick(manager.tab()->dashboardTiles().last()->card(), Qt::LeftButton);
  QCOMPARE(manager.app->router().stackNames(), QStringList{"/DashbordView"});
}

void TestHome::bellCountsUnread() {
  Home home;
  // The count is set on the controller itself, so the bell is tested without any request for
  // notifications.
  NotificationController* notifications = home.controller()->notificationController;
  QVERIFY(notifications);
  QVERIFY(!home.badge()->isVisible());
  // The icon is the button's text. Remembering it lets the test ask for "another icon" and later
  // "the same icon again" without naming either.
  const QString outlined = home.bell()->text();
  notifications->unreadCount.set(12);
  QVERIFY(home.badge()->isVisible());
  QCOMPARE(home.badge()->text(), QStringLiteral("12"));
  QVERIFY(home.bell()->text() != outlined);
  // Going back to 0 must undo both changes, the badge and the icon, and not only the number.
  notifications->unreadCount.set(0);
  QVERIFY(!home.badge()->isVisible());
  QCOMPARE(home.bell()->text(), outlined);

  // The bell leaves nothing of the home screen beneath the notifications: the stack holds that one
  // page.
  QTest::mouseClick(home.bell(), Qt::LeftButton);
  QCOMPARE(home.app->router().stackNames(), QStringList{"/NotificationPage"});
}

void TestHome::reportTabReplacesTheStack() {
  Home home;
  auto* bar = home.page()->findChild<platform::BottomBar*>();
  QVERIFY(bar);
  // The signal is emitted directly, so this covers what the page does with tab 2, not the hit area
  // of the bar. Unlike tabs 0, 1 and 4, this one navigates instead of changing the content.
  emit bar->tapped(2);
  QCOMPARE(home.app->router().stackNames(), QStringList{"/dailyreportform"});
}

void TestHome::otherTabsShowTheirContent() {
  Home home;
  auto* bar = home.page()->findChild<platform::BottomBar*>();
  // The tabs are taken in the order 4, 1, 0, so the home tab has to come back after it was really
  // gone.
  emit bar->tapped(4);
  QCOMPARE(home.controller()->tabIndex(), 4);
  QVERIFY(home.page()->findChild<QWidget*>("morePage"));
  // tab() keeps polling for the widget, so this line takes its whole wait before it can pass.
  QVERIFY(!home.tab());
  // Profile has no screen yet: its tab is empty.
  emit bar->tapped(1);
  QTRY_VERIFY(home.page()->findChild<QWidget*>("profileTab"));
  emit bar->tapped(0);
  QTRY_VERIFY(home.tab());
}

void TestHome::tabsFromTheKeyboard_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
  QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
  // The keypad's Enter has a key code of its own, Key_Enter, and carries a modifier. A handler
  // that knows only Key_Return, or wants no modifiers, would miss it.
  QTest::newRow("Enter of the keypad") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// A tab of the bottom bar that has the focus opens with Space or Enter, as a button does.
void TestHome::tabsFromTheKeyboard() {
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  Home home;
  QWidget* window = &home.app->window();
  // A widget gets the keyboard focus only in an active window, so this comes before setFocus().
  QVERIFY(activate(window));
  auto* settings = home.page()->findChild<QAbstractButton*>("tabSettings");
  QVERIFY(settings);
  settings->setFocus(Qt::TabFocusReason);
  // The key goes to the window, which hands it to whatever has the focus, so the tab must have it
  // before the press.
  QTRY_COMPARE(focused(), settings);
  press(window, key, modifiers);
  // 4 is the index that a tap on the same tab gives in otherTabsShowTheirContent().
  QTRY_COMPARE(home.controller()->tabIndex(), 4);
  QVERIFY(home.page()->findChild<QWidget*>("morePage"));
}

void TestHome::quickSearchOpensTheResults() {
  Home home;
  auto* field = home.tab()->findChild<CustomTextFormField*>("quickSearchField");
  auto* editor = qobject_cast<QLineEdit*>(field->editor());
  auto* send = home.tab()->findChild<QToolButton*>("quickSearchSend");
  QVERIFY(editor && send);
  // isHidden() looks at the button's own flag, while isVisible() would also be false whenever a
  // parent is not shown.
  QVERIFY(send->isHidden());
  QTest::keyClicks(editor, "Hassan");
  QCOMPARE(home.controller()->searchText(), QStringLiteral("Hassan"));
  QVERIFY(!send->isHidden());
  QTest::mouseClick(send, Qt::LeftButton);
  QCOMPARE(home.app->router().stackNames(), (QStringList{"/home", "/QuickSearchResponseView"}));
  // The result page searches for what it was opened with ({"Quickname": the term}).
  QTRY_COMPARE(home.backend.count("/API2/survey/quick_search.php"), 1);
  QCOMPARE(home.backend.requestsTo("/API2/survey/quick_search.php").last().field("searchTerm"),
           QStringLiteral("Hassan"));
  // The search empties the field once the term has been handed over, so coming back starts without
  // the old word.
  QCOMPARE(home.controller()->searchController.text(), QString());

  // Enter searches even with the field empty.
  home.app->router().back();
  QTRY_COMPARE(home.app->router().stackNames(), QStringList{"/home"});
  // The field is looked up again, so the test does not rely on the page having kept its widgets
  // while the results lay on top.
  editor =
      qobject_cast<QLineEdit*>(home.tab()->findChild<CustomTextFormField*>("quickSearchField")->editor());
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(home.app->router().stackNames(), (QStringList{"/home", "/QuickSearchResponseView"}));
  // The count goes on from the first search, so 2 means that the empty term was really sent.
  QTRY_COMPARE(home.backend.count("/API2/survey/quick_search.php"), 2);
  QCOMPARE(home.backend.requestsTo("/API2/survey/quick_search.php").last().field("searchTerm"), QString(""));
}

void TestHome::refreshWritesInOrder() {
  Home home;
  // Forgets the requests made while the app started, so that first() below finds the refresh's
  // own.
  home.backend.clear();
  home.backend.script(
      kProfile,
      ScriptedReply::json(profileReply(
          R"({"users_id":17,"users_name":"Zainab Hassan","users_position":"Team leader","users_zone":"Basra",)"
          R"("users_email":"leader@zorv.demo","users_rule":1,"users_company":"zorv","users_approved":1})")));
  QStringList written;
  // Connected only after the start, so the list holds the keys the refresh writes, in the order of
  // writing.
  QObject::connect(home.prefs(), &platform::Preferences::changed, home.prefs(),
                   [&](const QString& key) { written << key; });
  // A QPointer turns null when the old page is deleted. A plain pointer could equal the new page
  // if that were built at the same address.
  QPointer<QWidget> before = home.page();
  await(home.controller()->updatePreference());
  // The time comes last, after all the values it belongs to. The topics are absent because they
  // are written only later.
  QCOMPARE(written, (QStringList{"username", "position", "zone", "email", "rule", "company", "timeEnter"}));
  QCOMPARE(home.backend.requestsTo(kProfile).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "users"}, {"id", "17"}}));
  QCOMPARE(home.prefs()->getString("rule"), std::optional<QString>("1"));
  QCOMPARE(home.prefs()->getString("username"), std::optional<QString>("Zainab Hassan"));
  // The order check above has proved that "timeEnter" was written, so the optional holds a value
  // here.
  QVERIFY(QDateTime::fromString(*home.prefs()->getString("timeEnter"), "yyyy-MM-dd HH:mm:ss").isValid());
  // "id" is not among the keys written: it keeps its value and is what the request was made with.
  QCOMPARE(home.prefs()->getString("id"), std::optional<QString>("17"));
  // The home screen is built anew with the leader's tiles.
  QCOMPARE(home.app->router().stackNames(), QStringList{"/home"});
  QTRY_VERIFY(home.page() != before.data());
  // A field user's last tile is "Family", so this caption proves that the rebuilt screen read the
  // new role.
  QCOMPARE(captions(home.tab()->dashboardTiles()).last(), QStringLiteral("Users Management"));
  // The topics are formed from the new values half a second later.
  QTRY_VERIFY(home.prefs()->getStringList("topicList").value_or(QStringList()).contains("zorv1"));
}

void TestHome::refreshWithoutRuleStoresNull() {
  Home home;
  // The row lacks the role and the position, and its name is null. A missing role becomes the text
  // "null", while a missing or null text becomes empty.
  home.backend.script(
      kProfile,
      ScriptedReply::json(profileReply(R"({"users_id":17,"users_name":null,"users_company":"zorv"})")));
  await(home.controller()->updatePreference());
  QCOMPARE(home.prefs()->getString("rule"), std::optional<QString>("null"));
  QCOMPARE(home.prefs()->getString("username"), std::optional<QString>(""));
  QCOMPARE(home.prefs()->getString("position"), std::optional<QString>(""));
  // This comes first because an empty list would pass the next check without showing anything.
  QVERIFY(!home.tab()->dashboardTiles().isEmpty());
  QVERIFY(!captions(home.tab()->dashboardTiles()).contains("Users Management"));
}

void TestHome::refreshFailureWritesNothing_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("time");  // the time server answers
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})") << true;
  QTest::newRow("HTTP 500") << 500 << QByteArray("{}") << true;
  // The profile is good and only the time fails. Although "timeEnter" is the last key written, the
  // time must be known before the first one is.
  QTest::newRow("no network time") << 200 << profileReply(R"({"users_id":17,"users_rule":1})") << false;
  // Session keys take a text, a number or null: such a company would be posted as "dbName".
  QTest::newRow("a company that is a list")
      << 200 << profileReply(R"({"users_id":17,"users_rule":1,"users_company":["zorv","other"]})") << true;
  QTest::newRow("a zone that is an object")
      << 200 << profileReply(R"({"users_id":17,"users_zone":{"a":1}})") << true;
}

void TestHome::refreshFailureWritesNothing() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(bool, time);
  Home home;
  QStringList written;
  QObject::connect(home.prefs(), &platform::Preferences::changed, home.prefs(),
                   [&](const QString& key) { written << key; });
  // Set after the start, so that only the refresh meets the refusing server.
  if (!time) home.time.setMode(FakeTimeServer::Mode::Refusing);
  home.backend.script(kProfile, ScriptedReply::json(body, status));
  await(home.controller()->updatePreference());
  // Nothing may be written, not even in part. The company is the sixth key in the order, so a
  // wrong type there has to be found before the first key is stored.
  QCOMPARE(written, QStringList());
  QCOMPARE(home.prefs()->getString("rule"), std::optional<QString>("0"));
  QCOMPARE(home.prefs()->getString("company"), std::optional<QString>("zorv"));
}

void TestHome::refreshByF5() {
  Home home;
  home.backend.clear();
  auto* pull = home.page()->findChild<platform::PullToRefresh*>();
  QVERIFY(pull);
  QCOMPARE(pull->strokeWidth(), 2.5);
  home.app->window().activateWindow();
  // Qt's shortcuts fire only in the active window, so the key has to wait for the activation.
  QVERIFY(QTest::qWaitForWindowActive(&home.app->window()));
  QTest::keyClick(&home.app->window(), Qt::Key_F5);
  QTRY_COMPARE(home.backend.count(kProfile), 1);
}

void TestHome::backGestureAsksToExit() {
  Home home;
  home.app->router().backGesture();
  QTRY_COMPARE(home.probe->dialogTitles(), QStringList{"Are you sure exit from Velmora !!"});
  // Only the bottom entry is compared, so the check holds whether or not the dialog counts as an
  // entry of the stack.
  QCOMPARE(home.app->router().stackNames().first(), QStringLiteral("/home"));
}

void TestHome::updatePromptTexts() {
  const CustomUpdateMessages english;
  QCOMPARE(english.languageCode(), QStringLiteral("en"));
  QCOMPARE(english.message(CustomUpdateMessages::Message::title), std::optional<QString>("Update Available"));
  QCOMPARE(english.message(CustomUpdateMessages::Message::buttonLater),
           std::optional<QString>("Remind Me Later"));
  // A language without texts of its own gives no value rather than the English text, so the caller
  // can tell the two apart.
  QCOMPARE(CustomUpdateMessages("ar").message(CustomUpdateMessages::Message::title), std::nullopt);
}

QTEST_MAIN(TestHome)
#include "tst_home.moc"
