// The MSL hub and the activities: the hub's tiles by position, the activity list with its totals and
// its author-only row menu (after a sort too), the form's insert and edit bodies, the delete.
#include "keyboard.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/msl/activity_details_con.h"
#include "control/msl/activity_form_con.h"
#include "model/class/activity_model.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_without_btn.h"
#include "model/msl/msl_dashboard_design.h"
#include "view/msl/activity_details_view.h"
#include "view/msl/msl_dashboard.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
// The backend fixture scripts and counts requests by these paths, so a path here has to match the
// one the controllers request. The list path is requested on opening the list and again after a
// save or a delete.
const char* kList = "/API2/msl/activity_details.php";
const char* kInsert = "/API2/msl/activity_insert.php";
const char* kEdit = "/API2/msl/activity_edit.php";
const char* kDelete = "/API2/msl/activity_delete.php";
// The whole answer to an insert, an edit or a delete: a status and no data.
const QByteArray kSuccess = R"({"status":"success"})";

// Builds one list row as JSON text. The values go in unescaped and the numbered places are filled
// in several passes, so a name must not contain a quote, a backslash or a percent sign followed by
// a digit. The flags follow from the type: "RTD" gives rtdHelper 1 and eventHelper 0, any other
// type gives 0 and 1.
QByteArray activityRow(int id, const char* date, const char* type, const char* name, int byId) {
  // Wrapping the type in a QByteArray compares the text; two bare char pointers would be compared
  // by address.
  const bool rtd = QByteArray(type) == "RTD";
  return QStringLiteral(
             R"({"activity_id":%1,"activity_date":"%2","activity_type":"%3","activity_name":"%4",)"
             R"("activity_governorate":"Basra","activity_lcation":"Sheraton","activity_by":"Maryam",)"
             R"("activity_by_id":%5,"rtdHelper":%6,"eventHelper":%7})")
      .arg(id)
      .arg(QString::fromUtf8(date), QString::fromUtf8(type), QString::fromUtf8(name))
      .arg(byId)
      .arg(rtd ? 1 : 0)
      .arg(rtd ? 0 : 1)
      .toUtf8();
}

// Three activities: two by user 17 (the signed-in one), one by user 40.
const QByteArray kActivities = QByteArray(R"({"status":"success","data":[)") +
                               activityRow(1, "2026-11-20", "Event", "Cardiology day", 17) + "," +
                               activityRow(2, "2026-10-2", "RTD", "Alpha round", 40) + "," +
                               activityRow(3, "2026-12-5", "RTD", "زيارة المستشفى", 17) + "]}";

// Signs in with the given position and scripts the three activities as the list's answer before
// any page opens. A test that needs another answer scripts the same path again.
struct Screen : ScreenFixture {
  explicit Screen(const QString& position = QStringLiteral("MSL")) : ScreenFixture(options(position)) {
    backend.script(kList, ScriptedReply::json(kActivities));
  }
  // Static because it runs while the base class is still waiting for its argument, before any
  // member of Screen exists.
  static Options options(const QString& position) {
    Options options;
    // The username is what an insert sends as insertBy. The user id is not set here, yet the tests
    // count on 17: it decides which rows have a menu and is sent as insertByID.
    options.session = {{"username", "Maryam"}, {"position", position}, {"rule", "0"}};
    return options;
  }
  // Returns once all three rows are in the grid, so callers may use the row indexes 0 to 2 at
  // once. The page is tested first because list() is null until the list is shown. A failed check
  // leaves this helper only, not the test that called it.
  void openList() {
    open("/ActivityDetailsView");
    QTRY_VERIFY(list() && list()->grid()->rowCount() == 3);
  }
  // Null while another page is shown, which lets tests wait on it for the list to come or return.
  // A dialog stacked over the list does not make it null: savedFormClosesWhatOpenedOverIt finds
  // the list under "Success".
  ActivityDetailsView* list() const { return qobject_cast<ActivityDetailsView*>(page()); }
  ActivityDetailsCon* listCon() const { return controller<ActivityDetailsCon>(); }
  // Non-null serves as the sign that the form is open, and null that it has closed.
  ActivityCon* form() const { return controller<ActivityCon>(); }
  // Chooses `item` in the form's dropdown `name` as the user does: opens it and taps the row.
  void choose(const QString& name, const QString& item) {
    // Looked up by object name; a wrong name ends the helper here instead of dereferencing null.
    auto* menu = find<CustomDropMenu>(name);
    QVERIFY(menu);
    menu->openMenu();
    // The rows can be tapped only once the menu shows its list, so this wait has to stand between
    // opening and tapping.
    QTRY_COMPARE(menu->menuState(), platform::SearchableDropdownBase::MenuState::List);
    QVERIFY(menu->tapItem(item));
  }
  // `row` is the position on screen, not the place in the server's answer: after sorting by name,
  // row 1 is "Cardiology day", which the server sent first.
  QString shownName(int row) const {
    return platform::itemAs<ActivityModel>(list()->grid()->recordAt(row)).name;
  }
};
}  // namespace

// Each test that needs a screen builds its own, so scripted replies and request counts never carry
// over. QTest runs a slot once for each row made by the slot of the same name ending in _data.
class TestMslActivities : public QObject {
  Q_OBJECT
 private slots:
  void hubTilesByPosition_data();
  void hubTilesByPosition();
  void hubTileOpensItsScreen();
  void listShowsRowsAndTotals();
  void summaryText_data();
  void summaryText();
  void rowMenuOnlyForTheAuthor();
  void rowActionAfterSortReachesShownRecord();
  void deleteAsksThenReloadsBeforeSuccess();
  void addButtonOnlyForMslStaff_data();
  void addButtonOnlyForMslStaff();
  void insertBodyInOrder_data();
  void insertBodyInOrder();
  void editKeepsFlagsAndSendsId();
  void savedFormClosesWhatOpenedOverIt_data();
  void savedFormClosesWhatOpenedOverIt();
  void invalidFormSendsNothing();
  void dateFieldRefusesTypedKeys();
  void rowThatLacksLocationFailsTheList();
  void lastLoadStartedWins();
  void reloadKeepsTheSortOfTheSameRecords_data();
  void reloadKeepsTheSortOfTheSameRecords();
  void keyboardOpensTheRowMenu();
  void tabMovesOnPastTheGrid();
  void activityRowsReadStrictly_data();
  void activityRowsReadStrictly();
};

// The position has to match exactly: a different case or a trailing blank counts as another
// position. Only "Team Plan" depends on it; the other four tiles keep their order.
void TestMslActivities::hubTilesByPosition_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<QStringList>("captions");
  const QStringList all{"Team Plan", "Field report", "Training", "Activity", "Assessment"};
  const QStringList others{"Field report", "Training", "Activity", "Assessment"};
  QTest::newRow("MSL") << "MSL" << all;
  QTest::newRow("MSL Junior") << "MSL Junior" << all;
  QTest::newRow("lower case") << "msl" << others;
  QTest::newRow("trailing blank") << "MSL " << others;
  QTest::newRow("supervisor") << "Supervisor" << others;
}

void TestMslActivities::hubTilesByPosition() {
  QFETCH(QString, position);
  QFETCH(QStringList, captions);
  Screen s(position);
  s.open("/MSLDashboard");
  QTRY_VERIFY(qobject_cast<MSLDashboard*>(s.page()));
  QStringList shown;
  // The captions are gathered in tile order, so the comparison catches a tile that moved as well
  // as one missing or added.
  for (MSLDesign* tile : qobject_cast<MSLDashboard*>(s.page())->tiles()) shown << tile->caption();
  QCOMPARE(shown, captions);
}

void TestMslActivities::hubTileOpensItsScreen() {
  Screen s;
  s.open("/MSLDashboard");
  QTRY_VERIFY(qobject_cast<MSLDashboard*>(s.page()));
  // Index 3 holds for the default position "MSL", where "Team Plan" takes index 0. Without that
  // tile "Activity" would be at 2, and the caption check below would fail before the click.
  MSLDesign* activity = qobject_cast<MSLDashboard*>(s.page())->tiles().at(3);
  QCOMPARE(activity->caption(), QStringLiteral("Activity"));
  QTest::mouseClick(activity, Qt::LeftButton);
  // Only the top two names are compared, whatever lies beneath them.
  QTRY_VERIFY(s.list());
  // On top of the hub, which the back gesture of the list returns to.
  QCOMPARE(s.router().stackNames().mid(s.router().stackNames().size() - 2),
           (QStringList{"/MSLDashboard", "/ActivityDetailsView"}));
  s.router().backGesture();
  QTRY_COMPARE(s.router().stackNames().last(), QStringLiteral("/MSLDashboard"));
  // The hub itself is not closed by the gesture: it leads home, alone.
  s.router().backGesture();
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/home"});
}

// Reads the grid through its models: the headers and cells from one, the totals line from a
// separate summary model with its text in cell (0, 0).
void TestMslActivities::listShowsRowsAndTotals() {
  Screen s;
  s.openList();
  platform::DataGrid* grid = s.list()->grid();
  QAbstractItemModel* model = grid->model();
  QStringList headers;
  for (int column = 0; column < model->columnCount(); ++column)
    headers << model->headerData(column, Qt::Horizontal).toString();
  QCOMPARE(headers, (QStringList{"Date", "Type of Activity", "Name of Activity", "Governorate", "Location",
                                 "Added By"}));
  QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("زيارة المستشفى"));
  // Two of the three scripted rows are RTD. The two blanks before "Event" are part of the expected
  // text.
  QCOMPARE(grid->summaryModel()->index(0, 0).data().toString(),
           QStringLiteral("Total Activity: 3, RTD: 2,  Event: 1"));
  QCOMPARE(s.backend.requestsTo(kList).first().fields, (Fields{{"dbName", "zorv"}}));
}

void TestMslActivities::summaryText_data() {
  QTest::addColumn<QList<int>>("flags");  // 1 for an RTD, 0 for an event
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << QList<int>{} << "Total Activity: 0, RTD: 0,  Event: 0";
  QTest::newRow("events only") << QList<int>{0, 0} << "Total Activity: 2, RTD: 0,  Event: 2";
  QTest::newRow("mixed") << QList<int>{1, 0, 1, 1} << "Total Activity: 4, RTD: 3,  Event: 1";
}

// Calls the static summary function directly, so no screen or backend is needed. The flags 1, 0,
// 1, 1 give four activities, three RTD and one event.
void TestMslActivities::summaryText() {
  QFETCH(QList<int>, flags);
  QFETCH(QString, text);
  QList<ActivityModel> activities;
  for (int flag : flags) {
    ActivityModel activity;
    // The totals are taken from these two flags; the type text is left unset and plays no part.
    activity.rtdHelper = flag;
    activity.eventHelper = 1 - flag;
    activities << activity;
  }
  QCOMPARE(ActivityDetailsView::summaryText(platform::itemsOf(activities)), text);
}

void TestMslActivities::rowMenuOnlyForTheAuthor() {
  // Even MSL staff see no menu on an activity someone else added.
  Screen s;
  s.openList();
  QCOMPARE(s.shownName(1), QStringLiteral("Alpha round"));
  // Every scripted row names Maryam as its author, so the name cannot tell the rows apart. This
  // one carries activity_by_id 40 against the signed-in 17, and null stands for "no menu".
  QVERIFY(!s.list()->openRowMenu(s.list()->grid()->recordAt(1), QPoint()));
  QMenu* menu = s.list()->openRowMenu(s.list()->grid()->recordAt(0), QPoint());
  QVERIFY(menu);
  QStringList items;
  for (QAction* action : menu->actions()) items << action->text();
  QCOMPARE(items, (QStringList{"Edit", "Delete"}));
  menu->close();
}

// The server sends Cardiology, Alpha, زيارة; sorted by name the grid shows Alpha, Cardiology,
// زيارة. The second row shown is therefore the first one sent. Code that used the shown index on
// the unsorted list would reach "Alpha round", so the dialog's title proves which record was
// taken.
void TestMslActivities::rowActionAfterSortReachesShownRecord() {
  Screen s(QStringLiteral("Medical Rep."));  // the author rule holds whatever the position
  s.openList();
  // Sorted by name: "Alpha round", "Cardiology day", "زيارة المستشفى".
  s.list()->grid()->sortByColumn(2, Qt::AscendingOrder);
  QCOMPARE(s.shownName(1), QStringLiteral("Cardiology day"));
  // A real tap on the second row shown: the grid reports it as row 2 with its record.
  QSignalSpy taps(s.list()->grid(), &platform::DataGrid::rowTapped);
  QTableView* view = s.list()->grid()->view();
  // The click goes to the viewport because a table view receives mouse events for its cells there,
  // and visualRect() gives coordinates relative to it.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(1, 2)).center());
  QTRY_COMPARE(taps.size(), 1);
  // The signal's first argument is one more than the model's row: index 1 is reported as 2.
  QCOMPARE(taps.first().at(0).toInt(), 2);
  auto* menu = s.list()->findChild<QMenu*>("activityRowMenu");
  QTRY_VERIFY(menu);
  // The answer is queued before the action runs, so that it is ready when the question comes. It
  // is an index into the dialog's answers, here "Yes" at 0 and "No" at 1.
  s.host().feedback().answerNext(1);  // "No"
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String("activityDelete")) action->trigger();
  QTRY_VERIFY(!s.probe->told().isEmpty());
  QCOMPARE(s.probe->told().last().title, QStringLiteral("Are you sure to delete this Cardiology day?"));
  QCOMPARE(s.probe->told().last().answers, (QStringList{"Yes", "No"}));
  QCOMPARE(s.backend.count(kDelete), 0);
}

// Calls confirmDelete directly, without the row menu, and follows the order of what comes after:
// question, delete request, fresh list, success dialog.
void TestMslActivities::deleteAsksThenReloadsBeforeSuccess() {
  Screen s;
  s.openList();
  // Forgets the requests made while opening the list, so the count of 1 below can only be the
  // reload.
  s.backend.clear();
  s.backend.script(kDelete, ScriptedReply::json(kSuccess));
  s.host().feedback().answerNext(0);  // "Yes"
  s.listCon()->confirmDelete(platform::itemAs<ActivityModel>(s.list()->grid()->recordAt(2)));
  // Two dialogs are expected: the question answered with "Yes", then the success message. Waiting
  // for the second also waits for both requests.
  QTRY_COMPARE(s.probe->told().size(), 2);
  QCOMPARE(s.backend.requestsTo(kDelete).first().fields, (Fields{{"dbName", "zorv"}, {"activityID", "3"}}));
  // The list was fetched again before the dialog showed.
  QCOMPARE(s.backend.count(kList), 1);
  QCOMPARE(s.probe->told().last().title, QStringLiteral("Success"));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("The selection has been deleted"));
  // The list request is the last one, so the reload came after the delete; a list fetched earlier
  // could still hold the deleted row.
  QCOMPARE(s.backend.requests().last().path, QString::fromLatin1(kList));
}

// Uses the same exact match as the hub: "msl" in lower case gets no button.
void TestMslActivities::addButtonOnlyForMslStaff_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("shown");
  QTest::newRow("MSL") << "MSL" << true;
  QTest::newRow("MSL Junior") << "MSL Junior" << true;
  QTest::newRow("msl") << "msl" << false;
  QTest::newRow("Medical Rep.") << "Medical Rep." << false;
}

void TestMslActivities::addButtonOnlyForMslStaff() {
  QFETCH(QString, position);
  QFETCH(bool, shown);
  Screen s(position);
  s.openList();
  // The lookup gives null when there is no such widget. It runs after the rows have loaded, so a
  // missing button is not just a page still being built.
  QCOMPARE(s.find("addActivity") != nullptr, shown);
}

// The flags are not entered in the form: they have to follow from the chosen type, and exactly one
// of them is 1.
void TestMslActivities::insertBodyInOrder_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("rtd");
  QTest::addColumn<QString>("event");
  QTest::newRow("Event") << "Event"
                         << "0"
                         << "1";
  QTest::newRow("RTD") << "RTD"
                       << "1"
                       << "0";
}

// Fills the form opened by the add button and checks the body sent. Fields is a list of pairs, so
// the comparison covers the order of the fields as well as their values.
void TestMslActivities::insertBodyInOrder() {
  QFETCH(QString, type);
  QFETCH(QString, rtd);
  QFETCH(QString, event);
  Screen s;
  s.openList();
  s.backend.script(kInsert, ScriptedReply::json(kSuccess));
  QTest::mouseClick(s.find<QPushButton>("addActivity"), Qt::LeftButton);
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->isEdit, false);
  // Set on the form's controller, since the date field itself takes no typed digits (see
  // dateFieldRefusesTypedKeys).
  s.form()->date.setText("2025-3-7");
  s.choose("activityTypeMenu", type);
  s.form()->name.setText("Lipid forum");
  s.choose("activityGovernorateMenu", "البصرة");
  s.form()->location.setText("Al-Sadr hall");
  // Clears the recorded requests only; the replies scripted for the insert and the list stay in
  // force. The list count below then starts from zero.
  s.backend.clear();
  await(s.form()->sendActivity());
  QCOMPARE(s.backend.requestsTo(kInsert).first().fields, (Fields{{"dbName", "zorv"},
                                                                 {"date", "2025-3-7"},
                                                                 {"type", type},
                                                                 {"name", "Lipid forum"},
                                                                 {"governorate", "البصرة"},
                                                                 {"location", "Al-Sadr hall"},
                                                                 {"insertBy", "Maryam"},
                                                                 {"insertByID", "17"},
                                                                 {"rtdHelper", rtd},
                                                                 {"eventHelper", event}}));
  // The form closes with "done": the list reloads.
  QTRY_VERIFY(s.list());
  QTRY_COMPARE(s.backend.count(kList), 1);
  QCOMPARE(s.probe->told().last().text,
           QStringLiteral("I appreciate all you're doing to make the activity a success."));
}

// Changes only the name of activity 3. The date, type, governorate, location and flags must go
// back as the row had them, with activityID last. Unlike an insert, the body has no insertBy or
// insertByID.
void TestMslActivities::editKeepsFlagsAndSendsId() {
  Screen s;
  s.openList();
  s.backend.script(kEdit, ScriptedReply::json(kSuccess));
  // Spawned, not awaited, so the test can go on and use the form that this call opens.
  platform::spawn("edit",
                  s.listCon()->editActivity(platform::itemAs<ActivityModel>(s.list()->grid()->recordAt(2))));
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->isEdit, true);
  s.form()->name.setText("زيارة مستشفى البصرة");
  s.backend.clear();
  await(s.form()->sendActivity());
  QCOMPARE(s.backend.requestsTo(kEdit).first().fields, (Fields{{"dbName", "zorv"},
                                                               {"date", "2026-12-5"},
                                                               {"type", "RTD"},
                                                               {"name", "زيارة مستشفى البصرة"},
                                                               {"governorate", "Basra"},
                                                               {"location", "Sheraton"},
                                                               {"rtdHelper", "1"},
                                                               {"eventHelper", "0"},
                                                               {"activityID", "3"}}));
  QTRY_VERIFY(s.list());
  QCOMPARE(s.probe->told().last().text, QStringLiteral("The activity has been updated"));
}

void TestMslActivities::savedFormClosesWhatOpenedOverIt_data() {
  QTest::addColumn<bool>("edit");
  QTest::addColumn<bool>("picker");  // the form's date picker, else a dialog told meanwhile
  QTest::newRow("add, date picker") << false << true;
  QTest::newRow("add, dialog") << false << false;
  QTest::newRow("edit, date picker") << true << true;
  QTest::newRow("edit, dialog") << true << false;
}

// Holds back the save's reply, opens something over the form meanwhile, then lets the reply go.
// Closing just the topmost entry would take away the picker or the reminder and leave the form, so
// the end state of the stack is what matters.
void TestMslActivities::savedFormClosesWhatOpenedOverIt() {
  QFETCH(bool, edit);
  QFETCH(bool, picker);
  Screen s;
  s.openList();
  ScriptedReply stored = ScriptedReply::json(kSuccess);
  // A held reply waits until releaseHeld(), which keeps the save pending for as long as the test
  // needs.
  stored.held = true;
  s.backend.script(edit ? kEdit : kInsert, stored);
  if (edit) {
    platform::spawn(
        "edit", s.listCon()->editActivity(platform::itemAs<ActivityModel>(s.list()->grid()->recordAt(2))));
    QTRY_VERIFY(s.form());
  } else {
    QTest::mouseClick(s.find<QPushButton>("addActivity"), Qt::LeftButton);
    QTRY_VERIFY(s.form());
    s.form()->date.setText("2025-3-7");
    s.choose("activityTypeMenu", "RTD");
    s.form()->name.setText("Lipid forum");
    s.choose("activityGovernorateMenu", "البصرة");
    s.form()->location.setText("Al-Sadr hall");
  }
  s.backend.clear();
  // The task is kept in a variable because the send must be under way while the test opens
  // something else; it is awaited only after the reply is released.
  QCoro::Task<> send = s.form()->sendActivity();
  // Makes sure the request has reached the backend before anything opens over the form.
  QTRY_COMPARE(s.backend.heldCount(), 1);
  // Something opens over the form while it is being sent.
  if (picker) {
    auto* date = s.find<CustomTextFormField>("activityDateField");
    QVERIFY(date);
    // The date field opens its picker from the keyboard: with the focus on its editor, Space is
    // enough.
    date->editor()->setFocus();
    QTest::keyClick(date->editor(), Qt::Key_Space);
    QTRY_COMPARE(s.router().stackNames().last(), QStringLiteral("dialog:Select Date"));
  } else {
    dialogWithoutBtn(s.host(), QStringLiteral("Reminder"), QStringLiteral("A task is due"), DialogKind::info);
    QCOMPARE(s.router().stackNames().last(), QStringLiteral("dialog:Reminder"));
  }
  // Returns how many replies were let go; exactly one shows that the save was still pending when
  // the other dialog opened.
  QCOMPARE(s.backend.releaseHeld(), 1);
  await(std::move(send));
  // The form went, and what was over it with it; the list under it reloads, and "Success" shows.
  QTRY_VERIFY(!s.form());
  QVERIFY(s.list());
  // With "Success" directly above the list, neither the form nor what covered it is left between
  // them.
  QCOMPARE(s.router().stackNames().mid(s.router().stackNames().size() - 2),
           (QStringList{"/ActivityDetailsView", "dialog:Success"}));
  QTRY_COMPARE(s.backend.count(kList), 1);
}

// Opens the form on its own, without the list beneath. With only the name filled in, the send must
// end with a notice and no request, and the form stays open so the rest can be filled in.
void TestMslActivities::invalidFormSendsNothing() {
  Screen s;
  s.open("/ActivityFormView");
  QTRY_VERIFY(s.form());
  s.form()->name.setText("Only a name");
  s.backend.clear();
  await(s.form()->sendActivity());
  QCOMPARE(s.backend.count(kInsert), 0);
  QCOMPARE(s.probe->told().last().title, QStringLiteral("Attention !!"));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("You have forgotten some requirements."));
  QVERIFY(s.form());
}

void TestMslActivities::dateFieldRefusesTypedKeys() {
  Screen s;
  s.open("/ActivityFormView");
  QTRY_VERIFY(s.form());
  auto* field = s.find<CustomTextFormField>("activityDateField");
  QVERIFY(field);
  auto* editor = qobject_cast<QLineEdit*>(field->editor());
  QVERIFY(editor);
  editor->setFocus();
  QTest::keyClicks(editor, "2025");
  // Checks the controller's text, which is what would be sent, not just what the editor displays.
  QCOMPARE(s.form()->date.text(), QString());
}

// One unreadable row fails the whole load: the grid stays empty and the status turns to
// offlinefailure, although the server answered with success.
void TestMslActivities::rowThatLacksLocationFailsTheList() {
  Screen s;
  QByteArray row = activityRow(9, "2026-1-1", "RTD", "No location", 17);
  // The text must match what activityRow() writes, comma included. If it did not, nothing would be
  // removed and the row would load normally.
  row.replace("\"activity_lcation\":\"Sheraton\",", "");
  s.backend.script(kList, ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") + row + "]}"));
  s.open("/ActivityDetailsView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::offlinefailure);
  QCOMPARE(s.list()->grid()->rowCount(), 0);
}

// Two loads overlap and their answers arrive in reverse order. The newer brings three rows at
// once, the older one row after 300 ms; the late answer must change neither the rows nor the
// status.
void TestMslActivities::lastLoadStartedWins() {
  Screen s;
  s.openList();
  ScriptedReply slow = ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                           activityRow(8, "2026-1-1", "RTD", "Old answer", 17) + "]}");
  slow.delayMs = 300;
  // Replies are handed out in request order, so the load started first gets the slow one. The
  // request made by openList() came before this and uses up neither.
  s.backend.scriptSequence(kList, {slow, ScriptedReply::json(kActivities)});
  QCoro::Task<> older = s.listCon()->getData();
  await(s.listCon()->getData());
  QCOMPARE(s.list()->grid()->rowCount(), 3);
  // Waits until the late answer has really come in; without this the checks below would pass
  // before it had a chance to do harm.
  await(std::move(older));
  QCOMPARE(s.list()->grid()->rowCount(), 3);
  QVERIFY(s.listCon()->statusRequest() == StatusRequest::success);
}

void TestMslActivities::reloadKeepsTheSortOfTheSameRecords_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QStringList>("shown");
  // The same records keep the rows shown, sorted by name; others come in the server's order.
  QTest::newRow("same records") << kActivities
                                << QStringList{"Alpha round", "Cardiology day", "زيارة المستشفى"};
  QTest::newRow("one record changed")
      << QByteArray(QByteArray(R"({"status":"success","data":[)") +
                    activityRow(1, "2026-11-20", "Event", "Cardiology day", 17) + "," +
                    activityRow(2, "2026-10-2", "RTD", "Beta round", 40) + "," +
                    activityRow(3, "2026-12-5", "RTD", "زيارة المستشفى", 17) + "]}")
      << QStringList{"Cardiology day", "Beta round", "زيارة المستشفى"};
}

// Sorts, reloads and compares the rows shown. In the second case "Alpha round" becomes "Beta
// round": a kept sort would put Beta first, but the expected order is the server's, with
// Cardiology first.
void TestMslActivities::reloadKeepsTheSortOfTheSameRecords() {
  QFETCH(QByteArray, reply);
  QFETCH(QStringList, shown);
  Screen s;
  s.openList();
  s.list()->grid()->sortByColumn(2, Qt::AscendingOrder);
  // The server's first row is "Cardiology day", so seeing Alpha here shows that the sort took
  // effect before the reload.
  QCOMPARE(s.shownName(0), QStringLiteral("Alpha round"));
  s.backend.script(kList, ScriptedReply::json(reply));
  await(s.listCon()->getData());
  QStringList names;
  for (int row = 0; row < s.list()->grid()->rowCount(); ++row) names << s.shownName(row);
  QCOMPARE(names, shown);
}

void TestMslActivities::keyboardOpensTheRowMenu() {
  Screen s;
  s.openList();
  QTableView* view = s.list()->grid()->view();
  view->setFocus();
  view->setCurrentIndex(view->model()->index(2, 1));
  // Setting the current cell is enough to select its record; the key press below acts on that
  // selection.
  QCOMPARE(s.list()->grid()->selectedSourceIndex(), 2);
  QTest::keyClick(view, Qt::Key_Return);
  auto* menu = s.list()->findChild<QMenu*>("activityRowMenu");
  QTRY_VERIFY(menu && menu->isVisible());
  menu->close();
  // The row of someone else's activity opens none.
  view->setCurrentIndex(view->model()->index(1, 1));
  QTest::keyClick(view, Qt::Key_Space);
  // Lets posted events run first, so a menu that was about to open would be found. The count of
  // zero also requires the earlier menu to be gone from the list, not merely hidden.
  QVERIFY(runPosted());
  QCOMPARE(s.list()->findChildren<QMenu*>("activityRowMenu").size(), 0);
}

// In the grid the arrows move between the rows; Tab moves on out of it, to the add button.
void TestMslActivities::tabMovesOnPastTheGrid() {
  Screen s;
  s.openList();
  QWidget* window = &s.app->window();
  // Keyboard focus needs an active window; without it the key presses below would not reach the
  // grid.
  QVERIFY(activate(window));
  QTableView* view = s.list()->grid()->view();
  view->setFocus(Qt::TabFocusReason);
  view->setCurrentIndex(view->model()->index(0, 1));
  press(window, Qt::Key_Down);
  QCOMPARE(view->currentIndex().row(), 1);
  QCOMPARE(focused(), view);
  // Stops as soon as the button has the focus. The limit of five presses ends the loop if Tab
  // never gets there, and the next check then fails.
  for (int presses = 0; presses < 5 && focusedName() != "addActivity"; ++presses) press(window, Qt::Key_Tab);
  QCOMPARE(focusedName(), QStringLiteral("addActivity"));
  // Tab left the grid without moving its current row, which is still the one reached with the Down
  // key.
  QCOMPARE(view->currentIndex().row(), 1);
}

// Each row names one key and the value to put in its place. An empty key leaves the row as built,
// so the value beside it is not used.
void TestMslActivities::activityRowsReadStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QJsonValue>("value");  // undefined: the key is left out
  QTest::addColumn<bool>("reads");
  QTest::newRow("as sent") << QString() << QJsonValue() << true;
  QTest::newRow("id as text") << "activity_id" << QJsonValue("1") << false;
  QTest::newRow("flag as text") << "rtdHelper" << QJsonValue("1") << false;
  QTest::newRow("author id fractional") << "activity_by_id" << QJsonValue(1.5) << false;
  QTest::newRow("name as number") << "activity_name" << QJsonValue(7) << false;
  QTest::newRow("date null") << "activity_date" << QJsonValue(QJsonValue::Null) << false;
  QTest::newRow("no author") << "activity_by" << QJsonValue(QJsonValue::Undefined) << false;
  QTest::newRow("location spelt right") << "activity_lcation" << QJsonValue(QJsonValue::Undefined) << false;
}

// Damages one key of a good row and expects the reader to throw, not to convert the value or fill
// in a default. The untouched row must read and write back unchanged.
void TestMslActivities::activityRowsReadStrictly() {
  QFETCH(QString, key);
  QFETCH(QJsonValue, value);
  QFETCH(bool, reads);
  QJsonObject row = QJsonDocument::fromJson(activityRow(4, "2025-3-7", "RTD", "Forum", 17)).object();
  if (!key.isEmpty()) {
    if (value.isUndefined())
      row.remove(key);
    else
      row.insert(key, value);
  }
  // For this case the misspelt key was removed above and the correctly spelt one is added. The
  // reader must still refuse the row, because it knows only the spelling the server sends.
  if (!key.isEmpty() && key == QLatin1String("activity_lcation")) row.insert("activity_location", "Hall");
  if (!reads) {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ActivityModel::fromJson(row));
    return;
  }
  const ActivityModel activity = ActivityModel::fromJson(row);
  QCOMPARE(activity.location, QStringLiteral("Sheraton"));
  QCOMPARE(activity.rtdHelper, 1);
  // The ten keys come back in the rows' order with the same values.
  QStringList keys;
  for (const auto& [name, field] : activity.toJson()) keys << name;
  QCOMPARE(keys, (QStringList{"activity_id", "activity_date", "activity_type", "activity_name",
                              "activity_governorate", "activity_lcation", "activity_by", "activity_by_id",
                              "rtdHelper", "eventHelper"}));
  // QJsonObject keeps its keys sorted, so this compares the values but cannot see their order; the
  // key list above checks that.
  QCOMPARE(toJsonObject(activity.toJson()), row);
}

// Creates the application object that the widgets need and runs the test slots. The moc include
// follows because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestMslActivities)
#include "tst_msl_activities.moc"
