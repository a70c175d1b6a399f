// The vacation request form: the end date from the start and the days, the leaders offered, what
// the insert sends, and the leaders told once it is stored, every one of them even when one fails.
#include "keyboard.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/vacation/vacation_insert_con.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "view/vacation/vacation_insert.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace testing_support;

namespace {
// Each path is both the key a reply is scripted under and the key the recorded requests are looked
// up by, so one constant has to serve both uses.
const char* kInsert = "/API2/vacation/vacationinsert.php";
const char* kLeaders = "/API2/vacation/get_leader_for_vacation.php";
const char* kNotify = "/API2/notification/send_notfication.php";
const char* kOwn = "/API2/vacation/vacationview.php";

using Fields = QList<QPair<QString, QString>>;

// Each test builds its own Form, so request counts and notices start afresh. The QVERIFY and
// QCOMPARE macros return from the function they stand in, which is why the helpers that use them
// return void.
struct Form : ScreenFixture {
  Form() : ScreenFixture(options()) {
    // The replies are scripted before the page is opened, because the list asks for its own
    // vacations on opening.
    backend.script(kOwn, ScriptedReply::json(R"({"status":"success","data":[]})"));
    backend.script(kInsert, ScriptedReply::json(R"({"status":"success"})"));
    backend.script(kNotify, ScriptedReply::json(R"({"status":"success"})"));
    // The two names differ only in the case of the first letter, which lets a filter that respects
    // case tell them apart. The ids are numbers here but come out of the controller as strings.
    backend.script(
        kLeaders,
        ScriptedReply::json(
            R"({"status":"success","data":[)"
            R"({"users_id":5,"users_name":"Ali","users_zone":"Basra","users_position":"Supervisor"},)"
            R"({"users_id":3,"users_name":"ali","users_zone":"Maysan","users_position":"Team leader"}]})"));
    openAlone("/vacationview");
    QTRY_VERIFY(router().stackNames().last() == "/vacationview");
    // Opened from the list, which waits for what the form returns.
    QTRY_VERIFY(find<QPushButton>("addNewVacation"));
    find<QPushButton>("addNewVacation")->click();
    // The click only starts the navigation, so both the controller and the page are waited for
    // before a test touches them.
    QTRY_VERIFY(controller() && qobject_cast<VacationInsert*>(page()));
  }
  static Options options() {
    Options options;
    // These values reappear in what is sent: the name and zone in the insert, and the name again
    // in the text of each notice.
    options.session = {{"rule", "0"}, {"zone", "Basra"}, {"username", "Sara Ali"}};
    return options;
  }
  // The qualified call is needed because this method hides the base template of the same name.
  VacationInsertCon* controller() { return ScreenFixture::controller<VacationInsertCon>(); }
  // The form filled in as the user leaves it: the date as the picker writes it, both leaders ticked
  // (the one of Maysan first when `maysanFirst`).
  void fill(bool maysanFirst = false) {
    // Days and start must both be set before showEndVacation(), which works out the end from them:
    // 3 days from 2025-1-30 gives 2025-02-01.
    controller()->days.setText("3");
    controller()->from.setText("2025-1-30");
    controller()->showEndVacation();
    chooseReasonAndLeaders(maysanFirst);
    QCOMPARE(find<QWidget>("vacationEndField") != nullptr, true);
  }
  void chooseReasonAndLeaders(bool maysanFirst = false) {
    auto* reason = find<CustomDropMenu>("vacationReasonMenu");
    QVERIFY(reason);
    reason->openMenu();
    // The menu is tapped only once it has reached its list state, since the items may not be there
    // right after openMenu().
    QTRY_COMPARE(reason->menuState(), platform::SearchableDropdownBase::MenuState::List);
    QVERIFY(reason->tapItem(QStringLiteral("Sick Leave")));
    auto* leaders = find<CustomDropMenuMulti>("vacationLeadersMenu");
    QVERIFY(leaders);
    leaders->openMenu();
    QTRY_COMPARE(leaders->menuState(), platform::SearchableDropdownBase::MenuState::List);
    // These maps have the same keys and string ids as the entries getLeaderList() returns, not the
    // users_ names of the server's reply.
    const QVariantMap basra{{"id", "5"}, {"name", "Ali"}, {"zone", "Basra"}, {"position", "Supervisor"}};
    const QVariantMap maysan{{"id", "3"}, {"name", "ali"}, {"zone", "Maysan"}, {"position", "Team leader"}};
    QVERIFY(leaders->tapItem(maysanFirst ? maysan : basra));
    QVERIFY(leaders->tapItem(maysanFirst ? basra : maysan));
    leaders->confirm();
    // The ids are compared as a list, so the order of the taps counts: Basra first gives 5, 3 and
    // Maysan first gives 3, 5.
    QCOMPARE(controller()->leaders, maysanFirst ? (QStringList{"3", "5"}) : (QStringList{"5", "3"}));
  }
  QWidget* editor(const char* field) { return find<CustomTextFormField>(field)->editor(); }
  // The submission is started without being awaited, so a test must poll with the QTRY macros for
  // what follows from it.
  void submit() { platform::spawn("submitting the vacation form", controller()->addVacation()); }
};
}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot named before the suffix.
class TestVacationForm : public QObject {
  Q_OBJECT
 private slots:
  void endDate_data();
  void endDate();
  void leadersFilteredWithCase();
  void incompleteFormSendsNothing();
  void insertThenEveryLeaderIsTold();
  void aFailingNoticeTellsTheRestToo();
  void leadersToldInTheOrderChosen();
  void startPickerFromTheKeyboard_data();
  void startPickerFromTheKeyboard();
  void typedStartIsReadOrRefused_data();
  void typedStartIsReadOrRefused();
};

// The start day counts as the first day off, so the end is the start plus the days minus one: 7
// March with 3 days ends on 9 March. The start is written without leading zeros, the end with
// them.
void TestVacationForm::endDate_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("days");
  QTest::addColumn<QString>("end");  // empty: none computed
  QTest::newRow("three days") << "2025-3-7"
                              << "3"
                              << "2025-03-09";
  QTest::newRow("across a month") << "2025-1-30"
                                  << "3"
                                  << "2025-02-01";
  QTest::newRow("one day") << "2025-3-7"
                           << "1"
                           << "2025-03-07";
  // Zero is a number like any other here, and the same sum gives the day before the start: 7 + 0 -
  // 1 = 6.
  QTest::newRow("no days") << "2025-3-7"
                           << "0"
                           << "2025-03-06";
  QTest::newRow("no start") << ""
                            << "3"
                            << "";
  QTest::newRow("no days typed") << "2025-3-7"
                                 << ""
                                 << "";
}

void TestVacationForm::endDate() {
  QFETCH(QString, start);
  QFETCH(QString, days);
  QFETCH(QString, end);
  // An absent result is turned into an empty string so that it can be compared with the empty
  // cells of the table.
  QCOMPARE(VacationInsertCon::endDate(start, days).value_or(QString()), end);
}

void TestVacationForm::leadersFilteredWithCase() {
  Form form;
  // "Al" matches "Ali" but not "ali", so only the leader with id 5 is left.
  QVariantList leaders = await(form.controller()->getLeaderList("Al"));
  QCOMPARE(leaders.size(), 1);
  QCOMPARE(leaders.first().toMap(),
           (QVariantMap{{"id", "5"}, {"name", "Ali"}, {"zone", "Basra"}, {"position", "Supervisor"}}));
  // A null filter keeps both leaders.
  leaders = await(form.controller()->getLeaderList(QString()));
  QCOMPARE(leaders.size(), 2);
  // The leaders are asked for with dbName "users", while the insert goes out with "zorv".
  QCOMPARE(form.backend.requestsTo(kLeaders).first().fields,
           (Fields{{"dbName", "users"}, {"company", "zorv"}}));
}

void TestVacationForm::incompleteFormSendsNothing() {
  Form form;
  // Only the days are given; the start, the reason and the leaders stay empty.
  form.controller()->days.setText("2");
  form.submit();
  QTRY_VERIFY(!form.probe->told().isEmpty());
  QCOMPARE(form.probe->told().last().title, QStringLiteral("Attention !!"));
  QCOMPARE(form.probe->told().last().text, QStringLiteral("You have forgotten some requirements."));
  QCOMPARE(form.probe->told().last().tone, QStringLiteral("warning"));
  // The count is read after the warning has appeared; read straight after submit(), zero would
  // prove nothing.
  QCOMPARE(form.backend.count(kInsert), 0);
}

void TestVacationForm::insertThenEveryLeaderIsTold() {
  Form form;
  form.fill();
  form.submit();
  QTRY_COMPARE(form.backend.count(kInsert), 1);
  const Fields sent = form.backend.requestsTo(kInsert).first().fields;
  // Fields is an ordered list, so this fixes the order as well as the values. The start is sent as
  // it stands in the field, the end with leading zeros.
  QCOMPARE(sent.mid(0, 8), (Fields{{"dbName", "zorv"},
                                   {"days", "3"},
                                   {"reason", "Sick Leave"},
                                   {"from", "2025-1-30"},
                                   {"to", "2025-02-01"},
                                   {"usersid", "17"},
                                   {"usersname", "Sara Ali"},
                                   {"zone", "Basra"}}));
  QCOMPARE(sent.at(8).first, QStringLiteral("timeStamp"));
  // The time changes with each run, so only its shape is checked.
  QVERIFY(
      QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(sent.at(8).second).hasMatch());
  // Back on the list, which reloads (the success dialog may already stand over it).
  QTRY_COMPARE(form.router().stackNames().first(), QStringLiteral("/vacationview"));
  QTRY_VERIFY(!form.router().stackNames().contains(QStringLiteral("/vacationinsert")));
  // One request comes from opening the list, the second from its reload after the form has closed.
  QTRY_COMPARE(form.backend.count(kOwn), 2);
  QTRY_COMPARE(form.backend.count(kNotify), 2);
  QStringList topics;
  for (const RecordedRequest& notice : form.backend.requestsTo(kNotify)) {
    topics << notice.field("topic");
    QCOMPARE(notice.field("title"), QStringLiteral("Vacation Request"));
    QCOMPARE(notice.field("body"), QStringLiteral("New vacation has been requested"));
    QCOMPARE(notice.field("type"), QStringLiteral("none"));
    QCOMPARE(notice.field("content"),
             QStringLiteral("Sara Ali has requested a new vacation for 3 day. Please review "
                            "this request and approve/deny it in the vacation section."));
  }
  // The topic is "user" followed by the leader's id, in the order the leaders were ticked.
  QCOMPARE(topics, (QStringList{"user5", "user3"}));
  QTRY_VERIFY(!form.probe->told().isEmpty() &&
              form.probe->told().last().text == QStringLiteral("A new vacation has been added"));
}

void TestVacationForm::aFailingNoticeTellsTheRestToo() {
  Form form;
  // This sequence is set before submitting: the first notice, to user5, gets a 500 and the second
  // succeeds.
  form.backend.scriptSequence(
      kNotify, {ScriptedReply::json("oops", 500), ScriptedReply::json(R"({"status":"success"})")});
  form.fill();
  form.submit();
  QTRY_COMPARE(form.backend.count(kNotify), 2);
  QCOMPARE(form.backend.requestsTo(kNotify).last().field("topic"), QStringLiteral("user3"));
  // The success message can only be ruled out once the network is quiet; checked earlier, it might
  // simply not have been shown yet.
  QVERIFY(waitForQuietNetwork(form.host()));
  for (const platform::Notice& notice : form.probe->told())
    QVERIFY(notice.text != QStringLiteral("A new vacation has been added"));
}

void TestVacationForm::leadersToldInTheOrderChosen() {
  Form form;
  // The leader of Maysan, second in the list, is chosen first.
  form.fill(true);
  QStringList tags;
  for (const QLabel* tag :
       form.find<QWidget>("vacationLeadersMenu")->findChildren<QLabel*>("dropdownTagText"))
    tags << tag->text();
  // The tags follow the order of choice too: "ali" is id 3 and "Ali" is id 5, matching the topics
  // below.
  QCOMPARE(tags, (QStringList{"ali", "Ali"}));
  form.submit();
  QTRY_COMPARE(form.backend.count(kNotify), 2);
  QStringList topics;
  for (const RecordedRequest& notice : form.backend.requestsTo(kNotify)) topics << notice.field("topic");
  QCOMPARE(topics, (QStringList{"user3", "user5"}));
}

void TestVacationForm::startPickerFromTheKeyboard_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

// The start date opens its picker from the keyboard, as the report form's date does; closed, the
// picker leaves the focus on the start date.
void TestVacationForm::startPickerFromTheKeyboard() {
  QFETCH(int, key);
  Form form;
  QWidget* window = &form.app->window();
  QVERIFY(activate(window));
  // Focus starts on the days so that Tab also proves the start date comes next.
  form.editor("vacationDaysField")->setFocus();
  type(window, "3");
  press(window, Qt::Key_Tab);
  QCOMPARE(focused(), form.editor("vacationStartField"));
  press(window, Qt::Key(key));
  QTRY_COMPARE(form.probe->dialogTitles(), QStringList{"Select Date"});
  press(window, Qt::Key_Escape);
  QVERIFY(form.probe->dialogs().isEmpty());
  QCOMPARE(focused(), form.editor("vacationStartField"));
  // Leaving the picker with Escape must not write a date.
  QCOMPARE(form.controller()->from.text(), QString());
}

void TestVacationForm::typedStartIsReadOrRefused_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("from");  // what is sent; empty: nothing is sent
  QTest::addColumn<QString>("to");
  QTest::newRow("as the picker writes it") << "2025-1-30"
                                           << "2025-1-30"
                                           << "2025-02-01";
  // Typed leading zeros are dropped: 2025-01-30 is sent as 2025-1-30, the form the picker writes.
  QTest::newRow("with leading zeros") << "2025-01-30"
                                      << "2025-1-30"
                                      << "2025-02-01";
  QTest::newRow("not a date") << "30/1/2025"
                              << ""
                              << "";
  // This has the right shape but names a day that February lacks, so matching the pattern alone is
  // not enough.
  QTest::newRow("no such day") << "2025-2-30"
                               << ""
                               << "";
}

// A start typed by hand is taken as a picked one is, the end following it; one that does not read
// as a date is refused under the field, and nothing is sent with an empty end.
void TestVacationForm::typedStartIsReadOrRefused() {
  QFETCH(QString, typed);
  QFETCH(QString, from);
  QFETCH(QString, to);
  Form form;
  QWidget* window = &form.app->window();
  QVERIFY(activate(window));
  form.editor("vacationDaysField")->setFocus();
  type(window, "3");
  press(window, Qt::Key_Tab);
  type(window, typed);
  // The end is compared without waiting, before focus leaves the start field, so it has to follow
  // the typing itself.
  QCOMPARE(form.controller()->to.text(), to);
  // fill() would overwrite the typed start, so only the menus are filled in here.
  form.chooseReasonAndLeaders();
  // Submitting goes through the focused button and Return, not through submit(), which calls the
  // controller directly.
  form.find<QPushButton>("submitVacation")->setFocus();
  press(window, Qt::Key_Return);
  if (from.isEmpty()) {
    QTRY_VERIFY(!form.probe->told().isEmpty());
    QCOMPARE(form.probe->told().last().text, QStringLiteral("You have forgotten some requirements."));
    // A start that cannot be read gets the same message under the field as a missing one.
    QCOMPARE(form.find<CustomTextFormField>("vacationStartField")->errorText(),
             std::optional<QString>("This is required"));
    QCOMPARE(form.backend.count(kInsert), 0);
    return;
  }
  QTRY_COMPARE(form.backend.count(kInsert), 1);
  const RecordedRequest sent = form.backend.requestsTo(kInsert).first();
  QCOMPARE(sent.field("from"), from);
  QCOMPARE(sent.field("to"), to);
}

// The macro supplies main(). The moc file is included below it because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestVacationForm)
#include "tst_vacation_form.moc"
