// Users management: who the two screens open for, their lists on the wire and every answer, the
// menus' actions by job title, each action's request and question (texts and button sides), the
// user an action is about, the name search and the reloads.
#include "keyboard.h"
#include "long_search.h"
#include "release_hold.h"
#include "settle.h"
#include "users_screen.h"

#include "control/dashbord/dashbordcon.h"
#include "control/dashbord/minidashbordcon.h"
#include "model/design/customtextformfield.h"
#include "model/design/waiting.h"
#include "model/function/snackexception.h"
#include "model/theme/app_colors.h"

#include "platform/state/navigator.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/pull_to_refresh.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace testing_support;

namespace {
// Each path serves twice, to script the reply and to count the requests, so the two list screens
// can be told apart by which path was asked.
const char* kFirm = "/API2/dashbord/dashbord.php";
const char* kZone = "/API2/dashbord/mini_dashboard.php";
const char* kApprove = "/API2/dashbord/approve.php";
const char* kDeactivate = "/API2/dashbord/deactive.php";
const char* kDelete = "/API2/dashbord/deleteuser.php";
const char* kUpgrade = "/API2/dashbord/upgrade.php";
using Fields = QList<QPair<QString, QString>>;

// The index in this list is the card index used throughout: 0 is an active team leader, 1 waits
// for approval and has a name in mixed case, 2 has neither photo nor hiring date. What a row does
// not set comes from userRow, such as the position "Medical Rep.".
QList<QJsonObject> firmRows() {
  return {userRow(21, "Ali Hassan", {{"users_position", "Team leader"}}),
          userRow(22, "zainab KARIM", {{"users_approved", 0}}),
          userRow(23, "no photo", {{"users_image", QJsonValue::Null}, {"users_hiring", QJsonValue::Null}})};
}

// Signs in, scripts the backend and opens one of the two screens, so a test starts with the list
// already requested. Both screens share their card, menu and search helpers here.
struct Management : UsersScreen {
  // Signed in as `rule` in the zones `zone`, on `route` (nothing opens when the role does not fit).
  explicit Management(const QString& route = "/DashbordView", const QVariant& rule = "2",
                      const QList<QJsonObject>& rows = firmRows())
      : UsersScreen({{"rule", rule}, {"zone", "البصرة, ميسان"}}, {}) {
    // Both lists are scripted whatever the route, so a request to the wrong one is still answered
    // and shows up in the counts.
    backend.script(kFirm, rowsReply(rows));
    backend.script(kZone, rowsReply(rows));
    // Every action succeeds unless a test scripts its path again, as the failure test does for the
    // approval.
    for (const char* path : {kApprove, kDeactivate, kDelete, kUpgrade})
      backend.script(path, ScriptedReply::json(R"({"status":"success"})"));
    // The replies scripted above stay in force; it is the counting that starts anew, so the list
    // request of the opening is number one.
    backend.clear();
    // Last, because opening the page sends the list request and the replies have to be in place by
    // then.
    openAlone(route);
  }
  // The same base class serves both screens. The result is null when neither is open, which
  // whoTheScreensOpenFor uses to show that a role was turned away.
  UsersManagementCon* users() const {
    if (auto* firm = controller<DashbordCon>()) return firm;
    return controller<MiniDashbordCon>();
  }
  // Tens of thousands of users take seconds to arrive on a machine whose every core is busy.
  void waitForList() const { QTRY_VERIFY_WITH_TIMEOUT(users() && users()->loadEnded, 60000); }
  QStringList cards() const { return labels("usersCardText"); }
  // Looked up on every call, so cards built by a reload or a search are found and no old pointer
  // is kept.
  QList<QWidget*> cardWidgets() const { return page()->findChildren<QWidget*>("usersCard"); }
  // Opens the menu of the card at `index` as the user does; the actions it offers.
  QStringList openMenu(int index) const {
    // A real click on the card's own button, so the menu is filled the way it is for the user.
    QTest::mouseClick(cardWidgets().value(index)->findChild<QToolButton*>("usersMenuButton"), Qt::LeftButton);
    QStringList texts;
    for (QAction* action : menu(index)->actions()) texts << action->text();
    return texts;
  }
  // Searched for inside the card, so the menus of two cards cannot be mixed up.
  QMenu* menu(int index) const { return cardWidgets().value(index)->findChild<QMenu*>("usersMenu"); }
  // Chooses `action` in the menu of the card at `index`.
  void choose(int index, const QString& action) const {
    // Opened first, because the entries to choose from are those the menu offers at that moment.
    openMenu(index);
    // An action that is not offered triggers nothing; the test then fails at its next wait.
    for (QAction* item : menu(index)->actions())
      if (item->text() == action) item->trigger();
  }
  // The form field wraps the line edit, and keys and text have to go to the inner editor.
  QLineEdit* search() const {
    return qobject_cast<QLineEdit*>(find<CustomTextFormField>("usersSearchField")->editor());
  }
};

}  // namespace

// A slot with a _data partner runs once per row, and each test builds its own Management, so the
// requests counted in one row never carry over to the next.
class TestUsersManagement : public QObject {
  Q_OBJECT
 private slots:
  void whoTheScreensOpenFor_data();
  void whoTheScreensOpenFor();
  void theFirmList();
  void theZoneList();
  void anEndedLoadNeverLeavesTheSpinner_data();
  void anEndedLoadNeverLeavesTheSpinner();
  void firmActionsByJobTitle_data();
  void firmActionsByJobTitle();
  void zoneActionsByJobTitle_data();
  void zoneActionsByJobTitle();
  void theMenuOffersTheUsersActions();
  void activateAndDeactivate_data();
  void activateAndDeactivate();
  void aFailedActionTellsNothingAndReloadsNothing_data();
  void aFailedActionTellsNothingAndReloadsNothing();
  void theDeletionQuestion_data();
  void theDeletionQuestion();
  void declinedQuestionsSendNothing();
  void roleChanges_data();
  void roleChanges();
  void anActionIsAboutTheUserItWasChosenFor();
  void anActionNotOfferedDoesNothing();
  void searchByName();
  // The rows come from the shared long search helper, which also does the checking in
  // checkLongSearch.
  void aLongListIsSearchedOnAWorker_data() { addLongSearches(); }
  void aLongListIsSearchedOnAWorker();
  void pullToRefreshLoadsAgain();
  void backGoesHome();
  void leavingFreesTheUsersOnAWorker_data();
  void leavingFreesTheUsersOnAWorker();
  void theMenuOpensFromTheKeyboard_data();
  void theMenuOpensFromTheKeyboard();
};

void TestUsersManagement::whoTheScreensOpenFor_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QVariant>("rule");
  QTest::addColumn<QString>("list");  // empty: the page does not open
  QTest::newRow("firm, company-wide") << "/DashbordView" << QVariant("2") << kFirm;
  // A route without its slash must lead to the same page; the test adds the slash before
  // comparing.
  QTest::newRow("firm by the tile's name") << "DashbordView" << QVariant("2") << kFirm;
  QTest::newRow("firm, zone leader") << "/DashbordView" << QVariant("1") << "";
  QTest::newRow("firm, field user") << "/DashbordView" << QVariant("0") << "";
  // Only the exact role opens the screen: 3 is turned away like 0, so a higher number gives no
  // more rights.
  QTest::newRow("firm, another value") << "/DashbordView" << QVariant("3") << "";
  QTest::newRow("firm, no role") << "/DashbordView" << QVariant() << "";
  QTest::newRow("zone, zone leader") << "/MiniDashbordView" << QVariant("1") << kZone;
  // The roles do not include one another: company-wide users have the firm's screen but not the
  // zone leader's.
  QTest::newRow("zone, company-wide") << "/MiniDashbordView" << QVariant("2") << "";
  QTest::newRow("zone, field user") << "/MiniDashbordView" << QVariant("0") << "";
  QTest::newRow("zone, no role") << "/MiniDashbordView" << QVariant() << "";
}

void TestUsersManagement::whoTheScreensOpenFor() {
  QFETCH(QString, route);
  QFETCH(QVariant, rule);
  QFETCH(QString, list);
  Management s(route, rule);
  s.settle();
  if (list.isEmpty()) {
    // The refused page leaves the user at home, and no controller is created for it.
    QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
    QVERIFY(!s.users());
  } else {
    QCOMPARE(s.pageRoutes(), QStringList{route.startsWith('/') ? route : "/" + route});
    QTRY_COMPARE(s.backend.count(list), 1);
  }
  // Adding both counts also proves that the other screen's list was not asked for. A refused role
  // must cause no request at all, since the reply would hold users it may not see.
  QCOMPARE(s.backend.count(kFirm) + s.backend.count(kZone), list.isEmpty() ? 0 : 1);
}

void TestUsersManagement::theFirmList() {
  Management s;
  s.waitForList();
  // Comparing the whole list of fields shows that no zone is sent: the firm's list is not limited
  // by the zones the user signed in with.
  QCOMPARE(s.backend.requestsTo(kFirm).value(0).fields, (Fields{{"dbName", "users"}, {"co", "zorv"}}));
  QCOMPARE(s.find<QLabel>("appBarTitle")->text(), QStringLiteral("Users Management"));
  // The texts are compared with their line breaks and spaces. A missing hiring date appears as the
  // word "null", not as an empty end.
  QCOMPARE(s.cards(),
           (QStringList{
               "Name : Ali Hassan\n Zone : البصرة\n Position : Team leader\n Adress: البصرة - العشار\n "
               "Date of hiring : 2020-09-15",
               "Name : zainab KARIM\n Zone : البصرة\n Position : Medical Rep.\n Adress: البصرة - العشار\n "
               "Date of hiring : 2020-09-15",
               "Name : no photo\n Zone : البصرة\n Position : Medical Rep.\n Adress: البصرة - العشار\n "
               "Date of hiring : null"}));
  // The "new" badge on the account that is not active yet, only.
  QCOMPARE(s.cardWidgets().value(0)->findChild<QWidget*>("usersNewBadge"), nullptr);
  // The user with users_approved 0, the only one of the three who gets the badge.
  QVERIFY(s.cardWidgets().value(1)->findChild<QWidget*>("usersNewBadge"));
  QCOMPARE(s.cardWidgets().value(2)->findChild<QWidget*>("usersNewBadge"), nullptr);
}

void TestUsersManagement::theZoneList() {
  Management s("/MiniDashbordView", "1");
  s.waitForList();
  // The zones go out as the single text stored at sign-in, comma included, and not as one field
  // per zone.
  QCOMPARE(s.backend.requestsTo(kZone).value(0).fields,
           (Fields{{"dbName", "users"}, {"zone", "البصرة, ميسان"}, {"co", "zorv"}}));
  QCOMPARE(s.cards().size(), 3);
  QCOMPARE(s.backend.count(kFirm), 0);
}

void TestUsersManagement::anEndedLoadNeverLeavesTheSpinner_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QStringList>("snackbars");
  // An empty list is a normal answer: it ends the load and tells the user nothing.
  QTest::newRow("no users") << 200 << QByteArray(R"({"status":"success","data":[]})") << QStringList{};
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})") << QStringList{};
  // The only row with a snackbar; a refusal that arrives with status 200 stays silent.
  QTest::newRow("HTTP 404") << 404 << QByteArray(R"({"status":"fail"})")
                            << QStringList{"Some wrong happening"};
  // The row is valid JSON with a date that cannot be parsed. The load must still end, with the
  // empty page and not a spinner that keeps turning.
  QTest::newRow("a row that cannot be read")
      << 200 << QByteArray(R"({"status":"success","data":[{"users_id":1,"users_birth":"not a date"}]})")
      << QStringList{};
  // The id arrives as text where a number is expected, which has to end the load in the same way.
  QTest::newRow("a value of another type")
      << 200 << QByteArray(R"({"status":"success","data":[{"users_id":"1"}]})") << QStringList{};
}

void TestUsersManagement::anEndedLoadNeverLeavesTheSpinner() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QStringList, snackbars);
  // The constructor has already opened the page with an empty list. The reply under test is
  // scripted afterwards, so the page is opened a second time to load it.
  Management s("/DashbordView", "2", {});
  s.backend.script(kFirm, ScriptedReply::json(body, status));
  s.openAlone("/DashbordView");
  QTRY_VERIFY(s.users() && s.users()->loadEnded);
  QTRY_VERIFY(s.find<QWidget>("usersEmpty"));
  // Spinners may remain as hidden widgets, so visibility is checked and not existence.
  for (WaitingIndicator* spinner : s.page()->findChildren<WaitingIndicator*>())
    QVERIFY(!spinner->isVisible());
  // With no users there is nothing to search, so the field is there but hidden.
  QVERIFY(!s.find<QWidget>("usersSearchField")->isVisible());
  QCOMPARE(s.probe->shownSnackbarMessages(), snackbars);
}

void TestUsersManagement::firmActionsByJobTitle_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("approved");
  QTest::addColumn<QStringList>("actions");
  // The six upgrades in the order the menu shows them. Rows for users without one of these
  // positions take the list whole; the others leave out the position the user already has.
  const QStringList upgrades{"Upgrade to Team leader", "Upgrade to Supervisor", "Upgrade to MSL",
                             "Upgrade to MSL Junior",  "Upgrade to H.R.",       "Upgrade to Manager"};
  // "Upgrade to Team leader" is missing because the user is one, and "Downgrade to M.R." is
  // present because the user is no representative.
  QTest::newRow("an active team leader")
      << "Team leader"
      << "1"
      << QStringList{"Deactive",        "Upgrade to Supervisor", "Upgrade to MSL",    "Upgrade to MSL Junior",
                     "Upgrade to H.R.", "Upgrade to Manager",    "Downgrade to M.R.", "Delete"};
  // A representative can get every upgrade but has nothing below to be downgraded to. Not being
  // approved yet, the user gets "Active" in place of "Deactive".
  QTest::newRow("a new representative") << "Medical Rep."
                                        << "0" << QStringList{"Active"} + upgrades + QStringList{"Delete"};
  QTest::newRow("an active supervisor") << "Supervisor"
                                        << "1" << QStringList{"Deactive",          "Upgrade to Team leader",
                                                              "Upgrade to MSL",    "Upgrade to MSL Junior",
                                                              "Upgrade to H.R.",   "Upgrade to Manager",
                                                              "Downgrade to M.R.", "Delete"};
  // The two titles share their first word, so matching by a part of the name would wrongly drop
  // "Upgrade to MSL". Only "Upgrade to MSL Junior" may be missing.
  QTest::newRow("an MSL Junior keeps Upgrade to MSL")
      << "MSL Junior"
      << "1"
      << QStringList{"Deactive",        "Upgrade to Team leader", "Upgrade to Supervisor", "Upgrade to MSL",
                     "Upgrade to H.R.", "Upgrade to Manager",     "Downgrade to M.R.",     "Delete"};
  QTest::newRow("a manager") << "Manager"
                             << "1"
                             << QStringList{"Deactive",
                                            "Upgrade to Team leader",
                                            "Upgrade to Supervisor",
                                            "Upgrade to MSL",
                                            "Upgrade to MSL Junior",
                                            "Upgrade to H.R.",
                                            "Downgrade to M.R.",
                                            "Delete"};
  // The text "null" matches no known value, so nothing can be ruled out: both "Active" and
  // "Deactive" are offered, with every upgrade and the downgrade.
  QTest::newRow("no approval, no position")
      << "null"
      << "null" << QStringList{"Active", "Deactive"} + upgrades + QStringList{"Downgrade to M.R.", "Delete"};
}

void TestUsersManagement::firmActionsByJobTitle() {
  QFETCH(QString, position);
  QFETCH(QString, approved);
  QFETCH(QStringList, actions);
  // The function is static and takes plain texts, so the rows need neither a screen nor a backend.
  QCOMPARE(DashbordCon::updateActionListBasedOnJobTitle(position, approved), actions);
}

void TestUsersManagement::zoneActionsByJobTitle_data() {
  QTest::addColumn<QString>("approved");
  QTest::addColumn<QStringList>("actions");
  QTest::newRow("active") << "1" << QStringList{"Deactive", "Delete"};
  QTest::newRow("new") << "0" << QStringList{"Active", "Delete"};
  QTest::newRow("unknown") << "null" << QStringList{"Active", "Deactive", "Delete"};
}

void TestUsersManagement::zoneActionsByJobTitle() {
  QFETCH(QString, approved);
  QFETCH(QStringList, actions);
  // Takes the approval alone: the zone screen has no role changes, so the position makes no
  // difference.
  QCOMPARE(MiniDashbordCon::updateActionListBasedOnJobTitle(approved), actions);
}

void TestUsersManagement::theMenuOffersTheUsersActions() {
  Management s;
  s.waitForList();
  // The function has its own tests, so comparing with it here checks only that the card passes its
  // user's position and approval on.
  QCOMPARE(s.openMenu(0), DashbordCon::updateActionListBasedOnJobTitle("Team leader", "1"));
  QCOMPARE(s.users()->actionList.get(), s.openMenu(0));
  // Closed so that the first menu does not take the click meant for the next card.
  s.menu(0)->close();
  QCOMPARE(s.openMenu(1), DashbordCon::updateActionListBasedOnJobTitle("Medical Rep.", "0"));
  Management zone("/MiniDashbordView", "1");
  zone.waitForList();
  // Same user as card 1 above, but on the zone's screen: the role changes are gone from the menu.
  QCOMPARE(zone.openMenu(1), (QStringList{"Active", "Delete"}));
}

void TestUsersManagement::activateAndDeactivate_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("rule");
  QTest::addColumn<int>("card");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("told");
  QTest::newRow("firm: activate") << "/DashbordView"
                                  << "2" << 1 << "Active" << kApprove << "22"
                                  << "Success|The selection has been approved";
  QTest::newRow("firm: deactivate") << "/DashbordView"
                                    << "2" << 0 << "Deactive" << kDeactivate << "21"
                                    << "Success|The selection has been deactivated";
  QTest::newRow("zone: activate") << "/MiniDashbordView"
                                  << "1" << 1 << "Active" << kApprove << "22"
                                  << "Success|The selection has been approved";
  // Card 2 is the user with id 23, so the zone rows cover another card than the firm's
  // deactivation does.
  QTest::newRow("zone: deactivate") << "/MiniDashbordView"
                                    << "1" << 2 << "Deactive" << kDeactivate << "23"
                                    << "Success|The selection has been deactivated";
}

void TestUsersManagement::activateAndDeactivate() {
  QFETCH(QString, route);
  QFETCH(QString, rule);
  QFETCH(int, card);
  QFETCH(QString, action);
  QFETCH(QString, path);
  QFETCH(QString, id);
  QFETCH(QString, told);
  Management s(route, rule);
  s.waitForList();
  // The list that has to be loaded again is the one of the screen the action was chosen on.
  const char* list = route == "/DashbordView" ? kFirm : kZone;
  s.choose(card, action);
  // Two requests: the one at opening and the reload after the success. Waiting for the second
  // means the action's own answer has been handled.
  QTRY_COMPARE(s.backend.count(list), 2);
  QCOMPARE(s.backend.requestsTo(path).value(0).fields, (Fields{{"dbName", "users"}, {"id", id}}));
  // The comparison holds the whole list: one dialog for the result, and no question beforehand as
  // there is for a deletion or a role change.
  QCOMPARE(s.toldDialogs(), QStringList{told});
  QCOMPARE(s.users()->selectedUserId, id);
}

void TestUsersManagement::aFailedActionTellsNothingAndReloadsNothing_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})");
  // The body says success, but the HTTP status decides first.
  QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"status":"success"})");
  // A page of HTML with status 200 cannot be read as an answer and must not pass for a success.
  QTest::newRow("not JSON") << 200 << QByteArray("<html>");
}

void TestUsersManagement::aFailedActionTellsNothingAndReloadsNothing() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  Management s;
  s.waitForList();
  // Replaces the success that the constructor scripted for this path.
  s.backend.script(kApprove, ScriptedReply::json(body, status));
  s.choose(1, "Active");
  QTRY_COMPARE(s.backend.count(kApprove), 1);
  // That nothing happens cannot be waited for directly, so the answer is given time to be handled
  // before the dialogs and requests are counted.
  s.settle();
  QCOMPARE(s.toldDialogs(), QStringList());
  // The single request is the one from opening the page; a failed action must not reload the list.
  QCOMPARE(s.backend.count(kFirm), 1);
}

void TestUsersManagement::theDeletionQuestion_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("rule");
  QTest::addColumn<int>("card");
  QTest::addColumn<QString>("title");
  QTest::addColumn<Fields>("fields");
  // The photo's name goes with the id: user 21 is sent with "user21.jpg", taken from the row and
  // not typed by anyone.
  QTest::newRow("firm") << "/DashbordView"
                        << "2" << 0 << "Are you sure to delete Ali Hassan?"
                        << Fields{{"dbName", "users"}, {"id", "21"}, {"imagename", "user21.jpg"}};
  QTest::newRow("zone") << "/MiniDashbordView"
                        << "1" << 1 << "Are you sure to delete zainab KARIM?"
                        << Fields{{"dbName", "users"}, {"id", "22"}, {"imagename", "user22.jpg"}};
  // A user without a photo name can be deleted too.
  QTest::newRow("no photo") << "/DashbordView"
                            << "2" << 2 << "Are you sure to delete no photo?"
                            << Fields{{"dbName", "users"}, {"id", "23"}, {"imagename", "null"}};
}

void TestUsersManagement::theDeletionQuestion() {
  QFETCH(QString, route);
  QFETCH(QString, rule);
  QFETCH(int, card);
  QFETCH(QString, title);
  QFETCH(Fields, fields);
  Management s(route, rule);
  s.waitForList();
  s.choose(card, "Delete");
  QTRY_VERIFY(s.dialog());
  // Describes the question as it was asked, so texts, colours and the order of the answers can be
  // checked without reading the widgets.
  const platform::Notice* question = s.lastQuestion();
  QCOMPARE(question->title, title);
  QCOMPARE(question->tone, QStringLiteral("info"));
  // "Yes" on the red button, on the left.
  QCOMPARE(question->answers, (QStringList{"Yes", "No"}));
  QCOMPARE(question->look.value("cancelColor").value<QColor>(), AppColors::destructiveRed());
  // Checked while the question is still open: choosing "Delete" alone must not send anything.
  QCOMPARE(s.backend.count(kDelete), 0);
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  // As with the other actions, the second list request marks the end: deleted, answered and
  // reloaded.
  QTRY_COMPARE(s.backend.count(route == "/DashbordView" ? kFirm : kZone), 2);
  QCOMPARE(s.backend.requestsTo(kDelete).value(0).fields, fields);
  // Only the last dialog is compared, since the question was asked before it.
  QCOMPARE(s.toldDialogs().last(), QStringLiteral("Success|The selection has been deleted"));
}

void TestUsersManagement::declinedQuestionsSendNothing() {
  Management s;
  s.waitForList();
  // Puts up a snackbar for no other reason than to see it taken away by the "No" of the deletion.
  snackException(s.host(), "something");
  QTRY_VERIFY(s.probe->snackbar());
  s.choose(0, "Delete");
  QTRY_VERIFY(s.dialog());
  // "No" of the deletion closes every snackbar.
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  QTRY_VERIFY(!s.probe->snackbar());
  // A second question on the same screen; its "No" is on the other side, so the two dialogs cannot
  // be answered by the same helper without knowing which is open.
  s.choose(0, "Upgrade to Manager");
  QTRY_VERIFY(s.dialog());
  // "No" of a role change is the left one.
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  // Gives a request sent by mistake the time to arrive before the counts below are read.
  s.settle();
  // Added up so that one comparison covers both paths: neither the declined deletion nor the
  // declined role change may reach the backend.
  QCOMPARE(s.backend.count(kDelete) + s.backend.count(kUpgrade), 0);
  QCOMPARE(s.backend.count(kFirm), 1);
}

void TestUsersManagement::roleChanges_data() {
  QTest::addColumn<int>("card");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("title");
  QTest::addColumn<Fields>("fields");
  QTest::addColumn<QString>("told");
  // The role is sent along with the position and decides which screens open: 2 the firm's list, 1
  // the zone's, 0 neither. Manager and H.R. get 2, Team leader 1, MSL Junior and Medical Rep. 0.
  QTest::newRow("to manager") << 0 << "Upgrade to Manager"
                              << "Are you sure to upgrade (Ali Hassan) to Manager"
                              << Fields{{"dbName", "users"},
                                        {"id", "21"},
                                        {"position", "Manager"},
                                        {"rule", "2"}}
                              << "Success|The Ali Hassan has been upgraded to Manager";
  QTest::newRow("to MSL Junior") << 1 << "Upgrade to MSL Junior"
                                 << "Are you sure to upgrade (zainab KARIM) to MSL Junior"
                                 << Fields{{"dbName", "users"},
                                           {"id", "22"},
                                           {"position", "MSL Junior"},
                                           {"rule", "0"}}
                                 << "Success|The zainab KARIM has been upgraded to MSL Junior";
  QTest::newRow("to team leader") << 1 << "Upgrade to Team leader"
                                  << "Are you sure to upgrade (zainab KARIM) to Team leader"
                                  << Fields{{"dbName", "users"},
                                            {"id", "22"},
                                            {"position", "Team leader"},
                                            {"rule", "1"}}
                                  << "Success|The zainab KARIM has been upgraded to Team leader";
  QTest::newRow("to H.R.") << 2 << "Upgrade to H.R."
                           << "Are you sure to upgrade (no photo) to H.R."
                           << Fields{{"dbName", "users"}, {"id", "23"}, {"position", "H.R."}, {"rule", "2"}}
                           << "Success|The no photo has been upgraded to H.R.";
  // The menu says "Downgrade to M.R.", while the request carries the full position "Medical Rep."
  // and both dialogs keep the word "upgrade". All three texts are compared as they are.
  QTest::newRow("down to M.R.") << 0 << "Downgrade to M.R."
                                << "Are you sure to upgrade (Ali Hassan) to Medical Rep."
                                << Fields{{"dbName", "users"},
                                          {"id", "21"},
                                          {"position", "Medical Rep."},
                                          {"rule", "0"}}
                                << "Success|The Ali Hassan has been upgraded to Medical Rep.";
}

void TestUsersManagement::roleChanges() {
  QFETCH(int, card);
  QFETCH(QString, action);
  QFETCH(QString, title);
  QFETCH(Fields, fields);
  QFETCH(QString, told);
  Management s;
  s.waitForList();
  s.choose(card, action);
  QTRY_VERIFY(s.dialog());
  const platform::Notice* question = s.lastQuestion();
  QCOMPARE(question->title, title);
  QCOMPARE(question->tone, QStringLiteral("info"));
  // "No" on the red button, on the left; "Yes" on the right.
  QCOMPARE(question->answers, (QStringList{"No", "Yes"}));
  QCOMPARE(question->look.value("cancelColor").value<QColor>(), AppColors::destructiveRed());
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  // Role changes exist on the firm's screen only, so its list is the one that reloads.
  QTRY_COMPARE(s.backend.count(kFirm), 2);
  QCOMPARE(s.backend.requestsTo(kUpgrade).value(0).fields, fields);
  QCOMPARE(s.toldDialogs().last(), told);
}

void TestUsersManagement::anActionIsAboutTheUserItWasChosenFor() {
  Management s;
  s.waitForList();
  // The probe of the first action is still out when the second is chosen.
  s.backend.scriptHead({200, QByteArray(), QByteArray(), 300});
  // Approves user 22. Each choice overwrites selectedUserId, so the second one sets it to 21 while
  // the first is still waiting. An action that read the shared value only when sending would
  // approve 21 instead of 22.
  s.choose(1, "Active");
  s.choose(0, "Deactive");
  // Both requests have to arrive: the second choice must neither replace the first nor be dropped
  // because one is under way.
  QTRY_COMPARE(s.backend.count(kApprove), 1);
  QTRY_COMPARE(s.backend.count(kDeactivate), 1);
  QCOMPARE(s.backend.requestsTo(kApprove).value(0).field("id"), QStringLiteral("22"));
  QCOMPARE(s.backend.requestsTo(kDeactivate).value(0).field("id"), QStringLiteral("21"));
  // A question answered after another choice still deletes the user it asked about.
  s.backend.scriptHead({200, QByteArray(), QByteArray(), 0});
  s.choose(2, "Delete");
  QTRY_VERIFY(s.dialog());
  // Called on the controller because the question is still open. The row is user 22, while the
  // question is about user 23.
  s.users()->onChanged("Active", DashbordModel::fromJson(firmRows().value(1)));
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  QTRY_COMPARE(s.backend.count(kDelete), 1);
  // The id of the user named in the question, not that of the latest choice.
  QCOMPARE(s.backend.requestsTo(kDelete).value(0).field("id"), QStringLiteral("23"));
}

void TestUsersManagement::anActionNotOfferedDoesNothing() {
  Management s;
  s.waitForList();
  // Built from the same row as card 0, so the actions allowed for it are those listed for an
  // active team leader.
  const DashbordModel leader = DashbordModel::fromJson(firmRows().value(0));
  // Active already, and a team leader already.
  s.users()->onChanged("Active", leader);
  s.users()->onChanged("Upgrade to Team leader", leader);
  // A text that is no action at all has to be ignored like one that is merely not offered.
  s.users()->onChanged("Make me a manager", leader);
  s.settle();
  // Neither a question nor a result may be told: the action has to be turned down before the user
  // is asked anything.
  QCOMPARE(s.probe->told().size(), 0);
  QCOMPARE(s.backend.count(kApprove) + s.backend.count(kUpgrade), 0);
  // A role change through the zone screen's controller is not one of its actions.
  Management zone("/MiniDashbordView", "1");
  zone.waitForList();
  // Offered to this very user on the firm's screen, so it is the controller that refuses, going by
  // its own shorter list.
  zone.users()->onChanged("Upgrade to Manager", leader);
  zone.settle();
  QCOMPARE(zone.probe->told().size(), 0);
}

void TestUsersManagement::searchByName() {
  Management s;
  s.waitForList();
  QTest::keyClicks(s.search(), "KARIM");
  // Compared without waiting: a list this short is filtered in the same turn as the key press.
  QCOMPARE(s.cards().size(), 1);
  QVERIFY(s.cards().value(0).startsWith("Name : zainab KARIM"));
  s.search()->clear();
  // Lower case finds "Ali Hassan", so the search ignores case.
  QTest::keyClicks(s.search(), "ali");
  QCOMPARE(s.cards().size(), 1);
  QVERIFY(s.cards().value(0).startsWith("Name : Ali Hassan"));
  s.search()->clear();
  QCOMPARE(s.cards().size(), 3);
  // After a successful action the whole list shows, even with text in the search.
  QTest::keyClicks(s.search(), "ali");
  // Index 0 counts the cards shown. Here the search has left only Ali Hassan, who also happens to
  // be first in the whole list.
  s.choose(0, "Deactive");
  QTRY_COMPARE(s.backend.count(kFirm), 2);
  // Waited for separately, because the request is counted before its answer has filled the list.
  QTRY_COMPARE(s.cards().size(), 3);
  QCOMPARE(s.search()->text(), QStringLiteral("ali"));
}

// A list long enough to be searched on a worker; pulling reloads it, the search staying as it is.
void TestUsersManagement::aLongListIsSearchedOnAWorker() {
  const QStringList names = numberedNames("Record", kLongSearchRows);
  // Other names and 500 fewer of them, so results left over from the first list would show both in
  // the texts and in the count.
  const QStringList reloaded = numberedNames("Newcomer", kLongSearchRows - 500);
  const auto rowsOf = [](const QStringList& names) {
    QList<QJsonObject> rows;
    for (int i = 0; i < names.size(); ++i) rows << userRow(i + 1, names[i]);
    return rows;
  };
  Management s("/DashbordView", "2", rowsOf(names));
  s.waitForList();
  // The shared check knows nothing of this screen and works through the four functions set here.
  // They hold references to the fixture, which is declared earlier and so outlives them.
  SearchedScreen screen;
  // Sets the whole text at once, so one search starts instead of one for each letter.
  screen.type = [&s](const QString& text) { s.search()->setText(text); };
  // Reads the controller's result, while listed below asks the widget for its count, so the check
  // can compare the two.
  screen.shown = [&s] {
    QStringList shown;
    for (const DashbordModel& user : s.users()->shownUsers.get()) shown << user.usersName.value_or(QString());
    return shown;
  };
  screen.listed = [&s] { return s.find<platform::CardList>("usersList")->count(); };
  screen.reload = [&] {
    // Scripted before the pull, since the refresh sends its request for the list straight away.
    s.backend.script(kFirm, rowsReply(rowsOf(reloaded)));
    QVERIFY(s.find<platform::PullToRefresh>("pullToRefresh")->refresh());
  };
  // The names must be in the order of the rows, as they are compared with what the search shows.
  checkLongSearch(screen, names, reloaded);
}

void TestUsersManagement::pullToRefreshLoadsAgain() {
  Management s;
  s.waitForList();
  auto* pull = s.find<platform::PullToRefresh>("pullToRefresh");
  // One user in place of three, so the cards themselves tell whether the new answer was used.
  s.backend.script(kFirm, rowsReply({userRow(30, "new")}));
  QVERIFY(pull->refresh());
  // The indicator has to stop by itself; only then are the requests and cards compared.
  QTRY_VERIFY(!pull->isRefreshing());
  QCOMPARE(s.backend.count(kFirm), 2);
  QCOMPARE(s.cards().size(), 1);
}

void TestUsersManagement::backGoesHome() {
  Management s;
  s.waitForList();
  s.router().backGesture();
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
}

void TestUsersManagement::leavingFreesTheUsersOnAWorker_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("rule");
  QTest::newRow("the firm's") << "/DashbordView"
                              << "2";
  QTest::newRow("the zones'") << "/MiniDashbordView"
                              << "1";
}

// 30,000 users, one of them shown by a search: going home leaves them (the controller's lists
// and the card list's copy) to a worker to free, not to the turns that take the user home; they are freed
// once it runs.
void TestUsersManagement::leavingFreesTheUsersOnAWorker() {
  QFETCH(QString, route);
  QFETCH(QString, rule);
  // Sets the size of the list and also the memory asked for at the end: 30,000 users at 200 bytes
  // each make 6,000,000 bytes.
  constexpr int kCount = 30000;
  QList<QJsonObject> rows;
  for (int id = 1; id <= kCount; ++id) rows << userRow(id, QStringLiteral("زميل %1").arg(id));
  Management s(route, rule, rows);
  // Drops the test's own rows, so they are not held next to the lists whose freeing is measured.
  rows.clear();
  s.waitForList();
  // Seconds a step under the sanitizers on a busy machine: only a hung list reaches the limit.
  QTRY_COMPARE_WITH_TIMEOUT(s.find<platform::CardList>("usersList")->count(), kCount, 60000);
  // A search that keeps one: the list shows a copy of that one, the controller alone holds the rest.
  s.search()->insert(QStringLiteral("زميل 29999"));
  // Exactly one name contains this text, as the numbers stop at 30000. The shorter 2999 would
  // match eleven: 2999 itself and 29990 to 29999.
  QTRY_COMPARE_WITH_TIMEOUT(s.find<platform::CardList>("usersList")->count(), 1, 60000);
  // A QPointer turns null when its object is destroyed, which is how the check below learns that
  // the controller and the page are gone.
  const QPointer<UsersManagementCon> users = s.users();
  const QPointer<QWidget> page = s.page();
  // Each user holds well over 200 bytes of its own: the freeing is told by many megabytes.
  checkLeftToWorker([&s] { s.router().backGesture(); }, [&users, &page] { return !users && !page; },
                    qint64(kCount) * 200);
}

void TestUsersManagement::theMenuOpensFromTheKeyboard_data() {
  // The key is stored as an int and turned back into a Qt::Key where it is pressed.
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

// The focused card's action button opens its menu with Enter as with Space, under the button; Escape
// closes it and leaves the focus on the button.
void TestUsersManagement::theMenuOpensFromTheKeyboard() {
  QFETCH(int, key);
  Management s;
  s.waitForList();
  // Waits for the page's opening transition to end, so the card and its button are at their final
  // place when positions are compared.
  QTRY_VERIFY(!s.router().view()->transition());
  QWidget* window = &s.app->window();
  // Keyboard focus works only in the active window, so the test stops here if the window cannot be
  // activated.
  QVERIFY(activate(window));
  auto* button = s.cardWidgets().value(1)->findChild<QToolButton*>("usersMenuButton");
  // Focus is set directly, since the test is about the keys on the button and not about reaching
  // it with Tab.
  button->setFocus();
  press(window, Qt::Key(key));
  QMenu* menu = s.menu(1);
  QTRY_VERIFY(menu->isVisible());
  // The menu's y is on the screen, so the button's lower left corner is mapped to global
  // coordinates. Only the height is compared, because the menu may be shifted sideways.
  QCOMPARE(menu->y(), button->mapToGlobal(QPoint(0, button->height())).y());
  press(window, Qt::Key_Escape);
  QTRY_VERIFY(!menu->isVisible());
  // Without the focus back on the button, a keyboard user would have to find the card again after
  // every closed menu.
  QCOMPARE(focused(), button);
}

// Provides main with a QApplication, which the widgets need. The moc output has to be included
// below the class because Q_OBJECT is used in this .cpp file.
QTEST_MAIN(TestUsersManagement)
#include "tst_users_management.moc"
