// The report database by month: the grid of one user's month, its summary, the month list, the
// row menu on own and other rows, the correction round trip, deletion (refused too), the late
// colouring as the settings change, and the button that adds a call.
#include "keyboard.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/report/mrdailyreportbydatecon.h"
#include "model/design/row_popup_menu.h"
#include "model/function/snackexception.h"
#include "view/report/database_details_view.h"

#include "platform/feedback/feedback.h"
#include "platform/preferences/preferences.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
// These paths are the keys for scripting a reply, counting requests and reading recorded ones
// back, so a path that differs from what the controller asks for shows as a reply never served or
// a count of 0.
const char* kMonth = "/API2/report/data_by_id.php";
const char* kMonths = "/API2/report/database_by_date.php";
const char* kDelete = "/API2/report/deletereport.php";

// One report row as the backend sends it; `user` is who entered it.
QByteArray reportRow(int id, int user, const char* doctor, const char* timestamp, const char* fieldDate) {
  // Each arg() fills the lowest-numbered marker left, so the order of the calls matters: id goes
  // to %1, id + 100 to %2, the three texts to %3 to %5, and the user comes last, at %6. Report 5
  // therefore belongs to doctor 105, which the analysis test counts on.
  return QStringLiteral(
             R"({"report_id":%1,"dr_id":%2,"report_timestamp":"%3","report_fieldate":"%4",)"
             R"("report_drname":"%5","report_class":"A","report_speciality":"Cardiology",)"
             R"("report_pharmacy":"Al-Shifa","report_region":"Ashar","report_zone":"Basra",)"
             R"("report_sequence":"1 times","report_items":"Zorvex","report_responses":"Positive",)"
             R"("report_visited":"Alone","report_needs":"None","report_issue_description":"",)"
             R"("report_note":"Samples","users_id":%6,"report_usersname":"Sara Ali"})")
      .arg(id)
      .arg(id + 100)
      .arg(QString::fromUtf8(timestamp), QString::fromUtf8(fieldDate), QString::fromUtf8(doctor))
      .arg(user)
      .toUtf8();
}

// Wraps the rows in the envelope of a successful reply, with a comma before each row but the
// first. An empty list gives "data":[] and still says success, which is how an empty month differs
// from a refused one.
QByteArray rows(const QList<QByteArray>& list) {
  QByteArray joined;
  for (const QByteArray& row : list) joined += (joined.isEmpty() ? "" : ",") + row;
  return R"({"status":"success","data":[)" + joined + "]}";
}

// The signed-in user (id 17) on the report database, as `session` and `arguments` say.
struct Database : ScreenFixture {
  explicit Database(const QByteArray& month, const QVariantMap& session = {},
                    const QVariant& arguments = QVariant())
      : ScreenFixture(options(session)) {
    // Scripted before open(), because opening the page already asks for the month.
    backend.script(kMonth, ScriptedReply::json(month));
    open("/DatabaseDetailsView", arguments);
    // Polled from the null checks inwards: the page and its controller may not be there on the
    // first tries. After this the first load has ended, well or badly, and a test can read the
    // grid and the status at once.
    QTRY_VERIFY(view() && controller() && controller()->statusRequest != StatusRequest::loading);
  }
  // Static, since the base class is built from its result before this object exists. The two pages
  // are the ones the tests move on to: the form from "Edit" and the add button, the analysis from
  // the row menu.
  static Options options(const QVariantMap& session) {
    Options options;
    options.session = session;
    options.pages = {"/dailyreportform", "/DrAnalysisView"};
    return options;
  }
  // Null while another type of page is current, which the poll in the constructor allows for;
  // grid(), tap() and menuActions() need it non-null.
  DatabaseDetailsView* view() { return qobject_cast<DatabaseDetailsView*>(page()); }
  // The base's template has to be named in full, because this member of the same name hides it.
  MrDailyreportByDateCon* controller() { return ScreenFixture::controller<MrDailyreportByDateCon>(); }
  platform::DataGrid* grid() { return view()->grid(); }
  // Reads the text as displayed, not the value as sent: the first cell of the month shows
  // milliseconds that the reply does not have.
  QString cell(int row, int column) { return grid()->view()->model()->index(row, column).data().toString(); }
  // Taps the cell of the data row, as the user does.
  void tap(int row, int column = 2) {
    // visualRect() answers in the coordinates of the viewport, so the click goes to the viewport
    // and not to the table, whose own origin lies elsewhere once it has headers. Column 2, the
    // default, holds the doctor's name.
    QTableView* table = grid()->view();
    const QRect rect = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
  }
  QString summary() { return grid()->summaryModel()->index(0, 2).data().toString(); }
  QStringList menuActions() {
    // The name of an entry is a prefix of 13 characters followed by the action, and the prefix is
    // cut off here; if the prefix changes length, the names compared in the tests no longer match.
    // With no menu open the list is empty, so a test can poll this until the menu appears.
    QStringList names;
    if (RowPopupMenu* menu = view()->rowMenu())
      for (const QPushButton* entry : menu->entries()) names << entry->objectName().mid(13);
    return names;
  }
};

// The order matters to the tests: row 0 was entered by user 17, the one signed in, and row 1 by
// user 4. Their doctors are 105 and 106.
const QByteArray kTwoUsers = rows({reportRow(5, 17, "Dr. Hassan", "2026-12-03 14:22:01", "2026-12-03"),
                                   reportRow(6, 4, "Dr. Layla", "2026-12-02 09:10:00", "2026-12-02")});
}  // namespace

// Each test builds its own Database, so a reply scripted or a request recorded in one is not there
// for the next. Qt Test calls the private slots itself and feeds a test from the slot with the
// same name and the ending _data.
class TestReportDatabase : public QObject {
  Q_OBJECT
 private slots:
  void ownReportsOfTheCurrentMonth();
  void anotherUsersReports();
  void emptyAndRefusedMonths();
  void rowMenuOffersOwnActionsOnly_data();
  void rowMenuOffersOwnActionsOnly();
  void keyboardOpensTheRowMenu();
  void editRoundTrip();
  void deleteAsksAndReloads();
  void refusedDeleteKeepsTheRows();
  void noClosesEverySnackbar();
  void keyboardMenuOpensUnderItsRow();
  void monthListAndChoice();
  void onlyTheLatestMonthChosenShows();
  void addNewCallOnlyForFieldUsers_data();
  void addNewCallOnlyForFieldUsers();
  void lateColouringFollowsTheSettings();
};

void TestReportDatabase::ownReportsOfTheCurrentMonth() {
  Database db(kTwoUsers);
  // Without arguments: the session's own id and the month of the moment, in English.
  const RecordedRequest request = db.backend.requestsTo(kMonth).first();
  // The expected month comes from the controller's own moment, not from a second look at the
  // clock, so a run over the end of a month still agrees. The English locale keeps the month name
  // free of the system's language.
  const QString month =
      QLocale(QLocale::English).toString(db.controller()->createdAt.date(), QStringLiteral("MMM, yyyy"));
  // The whole list is compared, so an extra, missing or reordered field fails too. The parentheses
  // around it keep the macro from splitting it at the commas inside the braces.
  QCOMPARE(request.fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"id", "17"}, {"date", month}}));
  QCOMPARE(db.controller()->appBarTitle, QStringLiteral("Daily Report"));
  QCOMPARE(db.grid()->rowCount(), 2);
  QCOMPARE(db.cell(0, 0), QStringLiteral("2026-12-03 14:22:01.000"));
  QCOMPARE(db.cell(0, 1), QStringLiteral("2026-12-03"));
  QCOMPARE(db.cell(0, 2), QStringLiteral("Dr. Hassan"));
  QCOMPARE(db.cell(1, 2), QStringLiteral("Dr. Layla"));
  QCOMPARE(db.grid()->view()->model()->headerData(8, Qt::Horizontal).toString(),
           QStringLiteral("Sequence of visit"));
  // Here 17 is a number of calls, not the user's id. The wording, spaces included, is fixed first;
  // the summary must then use it for the two rows loaded.
  QCOMPARE(DatabaseByDateTable::totalCallsText(17), QStringLiteral("Total Calls :  17   Calls "));
  QCOMPARE(db.summary(), QStringLiteral("Total Calls :  2   Calls "));
}

void TestReportDatabase::anotherUsersReports() {
  Database db(kTwoUsers, {{"rule", "1"}}, QVariantMap{{"id", "4"}, {"name", "Ali Jasim"}});
  // The id in the arguments wins over the session's: the month asked for is that of user 4, and
  // the title takes the name given with it.
  QCOMPARE(db.backend.requestsTo(kMonth).first().field("id"), QStringLiteral("4"));
  QCOMPARE(db.controller()->appBarTitle, QStringLiteral("Ali Jasim"));
  // The signed-in user's id is kept apart from the id whose month is shown.
  QCOMPARE(db.controller()->insertedID, QStringLiteral("17"));
}

void TestReportDatabase::emptyAndRefusedMonths() {
  {
    // The inner braces destroy this fixture before the second one is built, so the two are never
    // alive together.
    Database db(rows({}));
    QVERIFY(db.controller()->statusRequest == StatusRequest::success);
    QCOMPARE(db.grid()->rowCount(), 0);
    QCOMPARE(db.summary(), QStringLiteral("Total Calls :  0   Calls "));
  }
  // A refusal has to stay distinct from a month without reports, which ends as a success with zero
  // rows.
  Database refused(R"({"status":"fail"})");
  QVERIFY(refused.controller()->statusRequest == StatusRequest::fail);
}

void TestReportDatabase::rowMenuOffersOwnActionsOnly_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QStringList>("actions");
  // What counts is who entered the row: row 0 carries 17, the id of the session, and row 1 carries
  // 4. The names are in the order of the menu, which the keyboard tests depend on.
  QTest::newRow("own report") << 0 << QStringList{"Edit", "Analysis", "Delete"};
  QTest::newRow("another user's report") << 1 << QStringList{"Analysis"};
}

void TestReportDatabase::rowMenuOffersOwnActionsOnly() {
  QFETCH(int, row);
  QFETCH(QStringList, actions);
  // Rule 1 is the one the table of the add button calls a zone leader: this role too gets no
  // "Edit" or "Delete" on a row entered by someone else.
  Database db(kTwoUsers, {{"rule", "1"}});
  db.tap(row);
  QTRY_COMPARE(db.menuActions(), actions);
  // The analysis of the row's doctor.
  db.view()->rowMenu()->choose(QStringLiteral("Analysis"));
  QTRY_COMPARE(db.opened.size(), 1);
  QCOMPARE(db.opened.last().first, QStringLiteral("/DrAnalysisView"));
  const QString doctor = row == 0 ? QStringLiteral("Dr. Hassan") : QStringLiteral("Dr. Layla");
  // The doctor's id is passed on as text, though the reply has it as a number: 5 + 100 gives "105"
  // for row 0, and 6 + 100 gives "106" for row 1.
  QCOMPARE(db.opened.last().second.toMap(),
           (QVariantMap{{"drid", QString::number(row == 0 ? 105 : 106)}, {"name", doctor}}));
}

void TestReportDatabase::keyboardOpensTheRowMenu() {
  Database db(kTwoUsers);
  QTableView* table = db.grid()->view();
  table->setFocus();
  // Enter acts on the current index, so it is set directly, without a click, which would open the
  // menu by itself.
  table->setCurrentIndex(table->model()->index(1, 2));
  // Enter opens the selected row's menu, Escape closes it.
  QTest::keyClick(table, Qt::Key_Return);
  QTRY_COMPARE(db.menuActions(), QStringList{"Analysis"});
  QTest::keyClick(db.view()->rowMenu(), Qt::Key_Escape);
  // Polled, because the menu need not be gone the moment the key has been handled.
  QTRY_VERIFY(!db.view()->rowMenu());
  // On an own row, Down and Enter choose the second entry.
  table->setCurrentIndex(table->model()->index(0, 2));
  QTest::keyClick(table, Qt::Key_Return);
  QTRY_COMPARE(db.menuActions().size(), 3);
  // The menu opens with its first entry current, so one Down goes from "Edit" to "Analysis".
  QTest::keyClick(db.view()->rowMenu(), Qt::Key_Down);
  QTest::keyClick(db.view()->rowMenu(), Qt::Key_Return);
  QTRY_COMPARE(db.opened.size(), 1);
  QCOMPARE(db.opened.last().first, QStringLiteral("/DrAnalysisView"));
}

void TestReportDatabase::editRoundTrip() {
  Database db(kTwoUsers);
  db.tap(0);
  QTRY_VERIFY(db.view()->rowMenu());
  db.view()->rowMenu()->choose(QStringLiteral("Edit"));
  QTRY_COMPARE(db.opened.size(), 1);
  QCOMPARE(db.opened.last().first, QStringLiteral("/dailyreportform"));
  const QVariantMap arguments = db.opened.last().second.toMap();
  QCOMPARE(arguments.value("isEdit"), QVariant(true));
  // The id has become text here, while the reply carries it as the number 5.
  QCOMPARE(arguments.value("reportid"), QVariant("5"));
  QCOMPARE(arguments.value("date"), QVariant("2026-12-03"));
  QCOMPARE(arguments.value("drname"), QVariant("Dr. Hassan"));
  QCOMPARE(arguments.value("items"), QVariant("Zorvex"));
  QCOMPARE(arguments.value("note"), QVariant("Samples"));
  // The size is checked as well, so an argument added or dropped shows up even if it is not one of
  // those compared above.
  QCOMPARE(arguments.size(), 12);

  // Closing the form without saving loads nothing; closing it with "done" reloads the same month.
  const int loads = db.backend.count(kMonth);
  db.app->router().back();
  QTRY_COMPARE(db.app->router().stackNames().last(), QStringLiteral("/DatabaseDetailsView"));
  // That nothing was loaded can be told only after the network is quiet; compared straight after
  // back(), the count would be equal even if a reload were about to start.
  QVERIFY(waitForQuietNetwork(db.host()));
  QCOMPARE(db.backend.count(kMonth), loads);

  db.tap(0);
  QTRY_VERIFY(db.view()->rowMenu());
  db.view()->rowMenu()->choose(QStringLiteral("Edit"));
  // The stack is polled this time: opened already holds the first visit to the form, so waiting
  // for a size of 1 would pass at once.
  QTRY_COMPARE(db.app->router().stackNames().last(), QStringLiteral("/dailyreportform"));
  // Scripted before the form closes, since closing it with "done" starts the reload. One row in
  // place of two, with a changed name, shows that the grid took the new reply and not just that a
  // request went out.
  db.backend.script(
      kMonth,
      ScriptedReply::json(rows({reportRow(5, 17, "Dr. Hassan Ali", "2026-12-03 14:22:01", "2026-12-03")})));
  db.app->router().back(QStringLiteral("done"));
  QTRY_COMPARE(db.backend.count(kMonth), loads + 1);
  // The reload has to ask for the month on screen, which the controller keeps in lastDate.
  QCOMPARE(db.backend.requestsTo(kMonth).last().field("date"), db.controller()->lastDate);
  QTRY_COMPARE(db.grid()->rowCount(), 1);
  QCOMPARE(db.cell(0, 2), QStringLiteral("Dr. Hassan Ali"));
}

void TestReportDatabase::deleteAsksAndReloads() {
  Database db(kTwoUsers);
  db.backend.script(kDelete, ScriptedReply::json(R"({"status":"success"})"));
  db.tap(0);
  QTRY_VERIFY(db.view()->rowMenu());
  db.view()->rowMenu()->choose(QStringLiteral("Delete"));
  QTRY_VERIFY(db.probe->topDialog());
  // The question is read from what the user was told. Its answers are listed from left to right:
  // "Yes" is the left button and "No" the right one, as the presses below use them.
  const platform::Notice question = db.probe->told().last();
  QCOMPARE(question.title, QStringLiteral("Attention !!"));
  QCOMPARE(question.text, QStringLiteral("Are sure to delete Dr. Hassan from the datatbase?"));
  QCOMPARE(question.answers, (QStringList{"Yes", "No"}));

  // "No" deletes nothing.
  QVERIFY(db.probe->pressDialogButton(QStringLiteral("dialogRightButton")));
  // A delete request sent in spite of "No" would need time to arrive, so the count of 0 means
  // something only once the network is quiet.
  QVERIFY(waitForQuietNetwork(db.host()));
  QCOMPARE(db.backend.count(kDelete), 0);

  const int loads = db.backend.count(kMonth);
  // The month after the deletion, without report 5. It must be in place before "Yes", as the
  // reload follows the delete request without a further step of the user.
  db.backend.script(
      kMonth, ScriptedReply::json(rows({reportRow(6, 4, "Dr. Layla", "2026-12-02 09:10:00", "2026-12-02")})));
  db.tap(0);
  QTRY_VERIFY(db.view()->rowMenu());
  db.view()->rowMenu()->choose(QStringLiteral("Delete"));
  QTRY_VERIFY(db.probe->topDialog());
  QVERIFY(db.probe->pressDialogButton(QStringLiteral("dialogLeftButton")));
  QTRY_COMPARE(db.backend.count(kDelete), 1);
  // The report is named by its own id, 5, and not by its row or by its doctor, 105.
  QCOMPARE(db.backend.requestsTo(kDelete).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"reportid", "5"}}));
  // The success message, the second request for the month and the shorter grid are each waited
  // for, since they come after the reply to the delete request.
  QTRY_COMPARE(db.probe->told().last().text, QStringLiteral("The selection has been deleted"));
  QTRY_COMPARE(db.backend.count(kMonth), loads + 1);
  QTRY_COMPARE(db.grid()->rowCount(), 1);
}

// "No" to the delete question dismisses the snackbar on screen and every one waiting.
void TestReportDatabase::noClosesEverySnackbar() {
  Database db(kTwoUsers);
  snackException(db.host(), "first");
  snackException(db.host(), "second");
  QVERIFY(db.probe->snackbar());
  // One message shows at a time: "first" is on screen, so "second" is the one waiting. Both states
  // are needed for the check at the end.
  QCOMPARE(db.probe->waitingSnackbars().size(), 1);
  QWidget* window = &db.app->window();
  // The keys below are given to the window, so the focus decides which widget they reach, and for
  // that the window has to be active.
  QVERIFY(activate(window));
  QTableView* table = db.grid()->view();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(0, 2));
  press(window, Qt::Key_Return);
  QTRY_VERIFY(db.view()->rowMenu());
  press(window, Qt::Key_Up);  // round to the last entry, "Delete"
  press(window, Qt::Key_Return);
  QTRY_COMPARE(db.probe->dialogTitles(), QStringList{"Attention !!"});
  // "No" has the focus when the question opens, so a further Enter deletes nothing.
  QCOMPARE(focusedName(), QStringLiteral("dialogRightButton"));
  press(window, Qt::Key_Return);  // "No", the default
  // Checked without polling: the question and both snackbars must be gone by the time the key
  // press returns.
  QVERIFY(db.probe->dialogs().isEmpty());
  QVERIFY(!db.probe->snackbar());
  QVERIFY(db.probe->waitingSnackbars().isEmpty());
  QCOMPARE(db.backend.count(kDelete), 0);
  // The focus goes back to the grid that had it before the menu and the question, so the user can
  // go on with the keyboard.
  QCOMPARE(focused(), table);
}

// Opened from the keyboard after the grid was scrolled sideways, away from the current cell, the
// row menu opens under its row, inside the grid, not where the cell lies out of sight.
void TestReportDatabase::keyboardMenuOpensUnderItsRow() {
  Database db(kTwoUsers);
  // Positions on screen are compared below, so the page must have finished its transition first.
  QTRY_VERIFY(!db.router().view()->transition());
  QWidget* window = &db.app->window();
  QVERIFY(activate(window));
  QTableView* table = db.grid()->view();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(1, 2));
  // Without room to scroll, the cell would stay in sight and the test would prove nothing.
  QVERIFY(table->horizontalScrollBar()->maximum() > 0);
  table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
  press(window, Qt::Key_Return);
  QTRY_VERIFY(db.view()->rowMenu());
  // The menu's position is global, so the visible part of the grid is brought to global
  // coordinates before the two are compared.
  const QRect shown(table->viewport()->mapToGlobal(QPoint(0, 0)), table->viewport()->size());
  const QPoint at = db.view()->rowMenu()->pos();
  QVERIFY2(shown.contains(at), qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
  // After the scroll the x of this rectangle may lie outside the viewport, but its y is still that
  // of the row, and only the y is used.
  const QRect row = table->visualRect(table->currentIndex());
  // QRect::bottom() is the last pixel inside the row, so + 1 is the first one below it: a row from
  // 30 with a height of 30 has its bottom at 59, and the menu starts at 60.
  QCOMPARE(at.y(), table->viewport()->mapToGlobal(row.bottomLeft()).y() + 1);
}

void TestReportDatabase::refusedDeleteKeepsTheRows() {
  Database db(kTwoUsers);
  db.backend.script(kDelete, ScriptedReply::json(R"({"status":"fail"})"));
  const int loads = db.backend.count(kMonth);
  // The answer has to be laid ready before the question is asked. Index 0 is the first answer,
  // "Yes", and so the delete request does go out.
  db.app->host().feedback().answerNext(0);
  db.controller()->askDelete(0);
  QTRY_COMPARE(db.backend.count(kDelete), 1);
  // Any reload or message that followed the refusal has to have had its chance before the test may
  // say there was none.
  QVERIFY(waitForQuietNetwork(db.host()));
  // Nothing reloaded, no success told, the rows as they were.
  QCOMPARE(db.backend.count(kMonth), loads);
  // All messages are searched, not just the last, as a success told earlier and followed by
  // another message would be missed.
  for (const platform::Notice& notice : db.probe->told())
    QVERIFY(notice.text != QStringLiteral("The selection has been deleted"));
  QCOMPARE(db.grid()->rowCount(), 2);
}

void TestReportDatabase::monthListAndChoice() {
  Database db(kTwoUsers);
  db.backend.script(
      kMonths, ScriptedReply::json(R"({"status":"success","data":[{"formatted_date":"Dec, 2026"},)"
                                   R"({"formatted_date":"Nov, 2026"},{"formatted_date":"Oct, 2025"}]})"));
  // An empty search gives the whole list in the backend's order, with formatted_date handed on
  // under the name "date".
  const QVariantList all = await(db.controller()->getDateList(QString()));
  QCOMPARE(all, (QVariantList{QVariantMap{{"date", "Dec, 2026"}}, QVariantMap{{"date", "Nov, 2026"}},
                              QVariantMap{{"date", "Oct, 2025"}}}));
  // The user's id travels as "usersid" here, whereas the request for a month calls it "id".
  QCOMPARE(db.backend.requestsTo(kMonths).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"usersid", "17"}}));
  // The search narrows the list by text: "2026" is in two of the three months, "Oct, 2025" drops
  // out.
  QCOMPARE(await(db.controller()->getDateList(QStringLiteral("2026"))).size(), 2);

  db.backend.script(kMonths, ScriptedReply::json(R"({"status":"fail"})"));
  // A refusal gives an empty list to the menu.
  QVERIFY(await(db.controller()->getDateList(QString())).isEmpty());

  // A month chosen is asked for as the backend wrote it.
  db.controller()->chooseMonth(QStringLiteral("Nov, 2026"));
  QTRY_COMPARE(db.backend.requestsTo(kMonth).last().field("date"), QStringLiteral("Nov, 2026"));
  QCOMPARE(db.controller()->lastDate, QStringLiteral("Nov, 2026"));
}

void TestReportDatabase::onlyTheLatestMonthChosenShows() {
  Database db(kTwoUsers);
  // November's reply is held back until October, chosen after it, has been shown.
  db.backend.handle(kMonth, [](const RecordedRequest& request) {
    // The reply depends on the month asked for, so the order in which the two requests are
    // answered cannot mix up their rows. What is not November gets the single row of October.
    if (request.field("date") != QLatin1String("Nov, 2026"))
      return ScriptedReply::json(rows({reportRow(8, 17, "Dr. Omar", "2025-10-04 10:00:00", "2025-10-04")}));
    // Three rows against October's one: if the late reply reached the grid, the row count would
    // give it away as well as the name.
    ScriptedReply november =
        ScriptedReply::json(rows({reportRow(7, 17, "Dr. Noor", "2026-11-04 10:00:00", "2026-11-04"),
                                  reportRow(9, 17, "Dr. Zaid", "2026-11-05 10:00:00", "2026-11-05"),
                                  reportRow(10, 17, "Dr. Huda", "2026-11-06 10:00:00", "2026-11-06")}));
    november.held = true;
    return november;
  });
  // The first choice as the month menu makes it, kept to be waited for.
  db.controller()->lastDate = QStringLiteral("Nov, 2026");
  // getData() reads the month from lastDate, which is why that is set first. The task is kept so
  // that the test can wait for its end.
  QCoro::Task<> november = db.controller()->getData();
  // October may be chosen only once November's request has arrived and is held; otherwise the two
  // might not overlap at all.
  QTRY_COMPARE(db.backend.heldCount(), 1);
  db.controller()->chooseMonth(QStringLiteral("Oct, 2025"));
  QTRY_COMPARE(db.cell(0, 2), QStringLiteral("Dr. Omar"));
  QCOMPARE(db.backend.releaseHeld(), 1);
  // Waits until the older load has dealt with its late reply. Without this the checks below could
  // pass simply because November had not been handled yet. The task can only be moved, not copied.
  await(std::move(november));
  QCOMPARE(db.controller()->lastDate, QStringLiteral("Oct, 2025"));
  QCOMPARE(db.grid()->rowCount(), 1);
  QCOMPARE(db.cell(0, 2), QStringLiteral("Dr. Omar"));
  // The older load must leave the status alone too, not just the rows and the month.
  QVERIFY(db.controller()->statusRequest == StatusRequest::success);
}

void TestReportDatabase::addNewCallOnlyForFieldUsers_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<bool>("shown");
  // The rule is text, as the session stores it. Only "0" gets the button.
  QTest::newRow("field user") << "0" << true;
  QTest::newRow("zone leader") << "1" << false;
  QTest::newRow("company-wide") << "2" << false;
}

void TestReportDatabase::addNewCallOnlyForFieldUsers() {
  QFETCH(QString, rule);
  QFETCH(bool, shown);
  Database db(kTwoUsers, {{"rule", rule}});
  auto* add = db.find<QPushButton>(QStringLiteral("addNewCall"));
  // find() also returns hidden widgets, so null means that the button was not built for this role
  // at all.
  QCOMPARE(add != nullptr, shown);
  if (!add) return;
  QTest::mouseClick(add, Qt::LeftButton);
  QTRY_COMPARE(db.app->router().stackNames().last(), QStringLiteral("/dailyreportform"));
}

void TestReportDatabase::lateColouringFollowsTheSettings() {
  // Entered the next day at 13:00: late by the defaults (noon of the next day), not with two days.
  Database db(rows({reportRow(5, 17, "Dr. Hassan", "2026-12-04 13:00:00", "2026-12-03")}));
  const ReportGridRow row = platform::itemAs<ReportGridRow>(db.grid()->recordAt(0));
  // The settings are passed in with the row, so the same row can be judged again after a change
  // without loading it anew. The colour is written as alpha, red, green, blue.
  QCOMPARE(DatabaseByDateTable::getTextStyle("timestamp", row, db.controller()->lateEntrySettings()),
           std::optional<QColor>(QColor::fromRgba(0xFFF44336)));
  int repaints = 0;
  // Connected after the screen has opened, so the count starts at 0 and takes in just the two
  // changes made below.
  QObject::connect(db.controller(), &MrDailyreportByDateCon::lateEntryChanged, [&] { ++repaints; });
  // Awaited, so that the change has been stored before the count is read.
  QVERIFY(await(db.preferences().setInt(QStringLiteral("day"), 2)));
  QCOMPARE(repaints, 1);
  QCOMPARE(DatabaseByDateTable::getTextStyle("timestamp", row, db.controller()->lateEntrySettings()),
           std::optional<QColor>(QColor(Qt::black)));
  // A key the colouring does not read repaints nothing.
  QVERIFY(await(db.preferences().setString(QStringLiteral("zone"), QStringLiteral("Maysan"))));
  QCOMPARE(repaints, 1);
}

// Supplies main() with a QApplication, which the widgets need. The generated code has to be
// included after the class, because a class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(TestReportDatabase)
#include "tst_report_database.moc"
