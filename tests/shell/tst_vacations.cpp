// The vacation requests: the record read strictly, the list each role loads, the badges and the
// decision colours, the total of days, the decision menu (none for field users, the row shown
// after sorting), the two-step decision as a table of role and backend answer with every
// notification it sends, and the refusal reason.
#include "picture_checks.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_paths.h"

#include "control/vacation/vacation_data_table.h"
#include "control/vacation/vacation_viewcon.h"
#include "model/design/row_popup_menu.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "view/vacation/vacation_view.h"

#include "platform/feedback/feedback.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
// A decision role is told apart by the list path it loads: kOwn for rule 0, kZone for rule 1, kAll
// for rule 2. kAction takes the decision and kNotify the notifications. Requests are counted by
// these exact texts, so they must match what the client asks for letter by letter, odd spellings
// included.
const char* kOwn = "/API2/vacation/vacationview.php";
const char* kZone = "/API2/vacation/vacationviewadmin.php";
const char* kAll = "/API2/vacation/vacation_view_by_zone.php";
const char* kAction = "/API2/vacation/action_vacation.php";
const char* kNotify = "/API2/notification/send_notfication.php";

using Fields = QList<QPair<QString, QString>>;

// Builds one request as the backend's JSON. The user id is the request id plus 100, so request 1
// belongs to user 101, whose notification topic is "user101". Texts go in unescaped, so a name
// must hold no quote or backslash. The start date has a one-digit day, which the round trip in
// recordReadsStrictly expects back unchanged.
QByteArray vacationRow(int id, const QString& name, int days, const QString& first = "Pending",
                       const QString& second = "Pending") {
  return QStringLiteral(
             R"({"vacation_id":%1,"usersname":"%2","vacation_days":%3,"vacation_reason":"Sick Leave",)"
             R"("vacation_from":"2026-12-7","vacation_to":"2026-12-09","user_zone":"Basra",)"
             R"("usersid":%4,"vacation_timestamp":"2026-12-01 10:00:00","vacation_first":"%5",)"
             R"("vacation_second":"%6"})")
      .arg(id)
      .arg(name)
      .arg(days)
      .arg(id + 100)
      .arg(first, second)
      .toUtf8();
}

QByteArray rows(const QList<QByteArray>& list) {
  QByteArray joined;
  // The comma goes in front of a row once something has been joined, so one row gets none and an
  // empty list gives an empty data array.
  for (const QByteArray& row : list) joined += (joined.isEmpty() ? "" : ",") + row;
  return R"({"status":"success","data":[)" + joined + "]}";
}

// Three requests of 2, 5 and 1 days, their names out of alphabetical order.
const QByteArray kThree =
    rows({vacationRow(1, "Zainab", 2), vacationRow(2, "Ali", 5), vacationRow(3, "Murtada", 1)});

// Opens the vacation screen for one role and waits until its first load is over, so a test can
// start with the grid filled. The helpers below look the page and its controller up afresh at each
// call instead of keeping pointers.
struct Vacations : ScreenFixture {
  explicit Vacations(const QString& rule, const QByteArray& list = kThree) : ScreenFixture(options(rule)) {
    // The three list paths get the same reply, so a role that asked the wrong one would still show
    // rows. That is why eachRoleLoadsItsList counts the requests per path. Scripting has to come
    // before open(), which starts the load.
    for (const char* path : {kOwn, kZone, kAll}) backend.script(path, ScriptedReply::json(list));
    backend.script(kNotify, ScriptedReply::json(R"({"status":"success"})"));
    open("/vacationview");
    // The page and its controller are tested for null first, as neither need exist on the first
    // polls.
    QTRY_VERIFY(view() && controller() && controller()->statusRequest != StatusRequest::loading);
  }
  static Options options(const QString& rule) {
    Options options;
    // The rule picks the list and the decision field, the zone goes out with the zone leader's
    // query, and the username ends up in the decision text, as in "Approved By - Huda Salim".
    options.session = {{"rule", rule}, {"zone", "Basra"}, {"username", "Huda Salim"}};
    return options;
  }
  VacationView* view() { return qobject_cast<VacationView*>(page()); }
  VacationViewcon* controller() { return ScreenFixture::controller<VacationViewcon>(); }
  platform::DataGrid* grid() { return view()->grid(); }
  QString cell(int row, int column) { return grid()->view()->model()->index(row, column).data().toString(); }
  // Clicks the middle of the name cell. The row is counted in the view's own model, so after
  // sorting it means the row as shown. The click goes to the viewport because visualRect answers
  // in viewport coordinates.
  void tap(int row) {
    QTableView* table = grid()->view();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, 2)).center());
  }
  // A failed load counts as idle too: whatever is not loading does.
  bool idle() { return controller()->statusRequest != StatusRequest::loading; }
};
}  // namespace

// Qt Test calls the private slots in the order declared and runs a slot once per row of the
// "_data" slot that bears its name. The tests that need a screen build their own, so no session or
// backend script passes from one to the next.
class TestVacations : public QObject {
  Q_OBJECT
 private slots:
  void recordReadsStrictly_data();
  void recordReadsStrictly();
  void eachRoleLoadsItsList_data();
  void eachRoleLoadsItsList();
  void badgesAndColours_data();
  void badgesAndColours();
  void gridAndTotal();
  void fieldUsersGetNoMenu();
  void decision_data();
  void decision();
  void decisionActsOnTheSortedRow();
  void refusalNeedsAReason();
};

// A row names one key and the JSON text that replaces its value. With one fault at a time in an
// otherwise good record, the exception can be laid to that key.
void TestVacations::recordReadsStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");  // JSON; empty: the key is left out
  QTest::newRow("id as numeric text") << "vacation_id"
                                      << R"("1")";
  QTest::newRow("days as numeric text") << "vacation_days"
                                        << R"("2")";
  // A JSON number, but not a whole one: it has to be refused, not cut down to 101.
  QTest::newRow("user id with a fraction") << "usersid"
                                           << "101.5";
  QTest::newRow("first decision null") << "vacation_first"
                                       << "null";
  QTest::newRow("zone missing") << "user_zone"
                                << "";
}

void TestVacations::recordReadsStrictly() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  // The good record is checked first. If it did not parse, the exception expected at the end would
  // prove nothing about the changed key.
  const QJsonObject good = QJsonDocument::fromJson(vacationRow(1, "Zainab", 2)).object();
  const VacationModel vacation = VacationModel::fromJson(good);
  QCOMPARE(vacation.vacation_days, 2);
  QCOMPARE(vacation.usersid, 101);
  // The record must come back with the same keys, values and JSON types. Objects are compared by
  // key, so the order in which toJson writes them does not matter.
  QCOMPARE(toJsonObject(vacation.toJson()), good);
  QJsonObject bad = good;
  // QJsonDocument is given an array because a bare value such as null or 101.5 is not taken as a
  // document by every Qt version. "null" is wrapped to "[null]", and first() takes the value out
  // again.
  if (value.isEmpty())
    bad.remove(key);
  else
    bad.insert(key, QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().first());
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VacationModel::fromJson(bad));
}

// The fields are compared as an ordered list, so a row fixes their order and also that nothing
// else is sent: the company-wide list asks with the database name alone.
void TestVacations::eachRoleLoadsItsList_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("path");
  QTest::addColumn<Fields>("fields");
  QTest::newRow("field user") << "0" << kOwn << Fields{{"dbName", "zorv"}, {"userID", "17"}};
  QTest::newRow("zone leader") << "1" << kZone << Fields{{"dbName", "zorv"}, {"zone", "Basra"}};
  QTest::newRow("company-wide") << "2" << kAll << Fields{{"dbName", "zorv"}};
}

void TestVacations::eachRoleLoadsItsList() {
  QFETCH(QString, rule);
  QFETCH(QString, path);
  QFETCH(Fields, fields);
  Vacations screen(rule);
  QCOMPARE(screen.backend.requestsTo(path).size(), 1);
  QCOMPARE(screen.backend.requestsTo(path).first().fields, fields);
  // The role's own path has already been counted once, so a sum of 1 means that the other two were
  // not asked.
  QCOMPARE(screen.backend.count(kOwn) + screen.backend.count(kZone) + screen.backend.count(kAll), 1);
  QCOMPARE(screen.grid()->rowCount(), 3);
}

void TestVacations::badgesAndColours_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<QString>("status");
  QTest::newRow("both pending") << "Pending"
                                << "Pending"
                                << "Pending";
  QTest::newRow("first approval") << "Approved By - Zainab"
                                  << "Pending"
                                  << "Waiting for final decision";
  // The second decision settles the request by itself: the first may still be pending.
  QTest::newRow("final approval alone") << "Pending"
                                        << "Approved By - Huda"
                                        << "Approved";
  QTest::newRow("final refusal") << "Approved By - Zainab"
                                 << "Refused By - Huda"
                                 << "Refused";
  QTest::newRow("first refusal") << "Refused By - Zainab"
                                 << "Pending"
                                 << "Refused";
  QTest::newRow("both approved") << "Approved By - Zainab"
                                 << "Approved By - Huda"
                                 << "Approved";
  // Texts that are neither pending nor a refusal read as an approval, in the badge here and in the
  // green of the decision cells further down.
  QTest::newRow("unforeseen texts") << "later"
                                    << "maybe"
                                    << "Approved";
  // The same status as the final refusal above, but with long joined Arabic names, which put the
  // column widths and the clear space at the cell edges to the test.
  QTest::newRow("Arabic names") << "Approved By - زينب علي حسين الموسوي"
                                << "Refused By - هدى سالم عبد الكريم"
                                << "Refused";
}

// The badge and the decisions as the grid draws them: a refusal or a request waiting for both
// decisions shows a red icon beside a red tag, a first approval a black tick on yellow, a final
// one a white double tick on green; "Pending" and refusals are written red, approvals green, each
// whole.
void TestVacations::badgesAndColours() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, status);
  Vacations screen("1", rows({vacationRow(1, QStringLiteral("زينب علي حسين"), 2, first, second)}));
  QTRY_COMPARE(screen.grid()->rowCount(), 1);
  QTableView* table = screen.grid()->view();
  // The columns have to be fitted before the picture is taken and the rectangles are read. A later
  // change of width would leave the rectangles pointing at the wrong pixels.
  screen.grid()->fitColumns();
  const VacationModel vacation = platform::itemAs<VacationModel>(screen.grid()->recordAt(0));
  const VacationStatus shown = VacationDataTable::status(vacation);
  QCOMPARE(VacationDataTable::statusText(shown), status);
  // The viewport is grabbed, not the whole table, because visualRect counts from the viewport's
  // corner. At a device pixel ratio of 1 its rectangles then index the picture directly.
  const QImage picture = table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The file name carries the status alone, so rows with the same status share one picture and the
  // last to run remains.
  QVERIFY(picture.save(picturePath("vacation-row-" + status + ".png")));
  // Two colours are near when no channel differs by more than 24. Against the green's red channel
  // of 46, a value of 70 still passes and 71 does not.
  const auto near = [](const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 &&
           qAbs(a.blue() - b.blue()) <= 24;
  };
  const QColor red = AppColors::destructiveRed();
  const QColor green(0x2E, 0x7D, 0x32);
  const QColor yellow(0xFF, 0xEB, 0x3B);
  const QColor base = table->palette().color(QPalette::Base);

  // The badge is laid out in the cell less 24 pixels on the left and right. The inset has to agree
  // with the one used for drawing, or the icon and tag rectangles sample the wrong places.
  const QRect cell = table->visualRect(table->model()->index(0, 0)).adjusted(24, 0, -24, 0);
  const VacationDataTable::BadgeParts parts =
      VacationDataTable::badgeParts(cell, table->fontMetrics(), shown);
  const bool alarm = shown == VacationStatus::refused || shown == VacationStatus::pending;
  // Pending and refused are taken out first, then waiting, so green is what remains for an
  // approval. A waiting request thus gets yellow with black ink, the other fills white ink.
  const QColor fill = alarm ? red : shown == VacationStatus::waiting ? yellow : green;
  const QColor ink = shown == VacationStatus::waiting ? QColor(Qt::black) : QColor(Qt::white);
  if (alarm) {
    // The icon itself is red, on the row's own background.
    QVERIFY(near(commonColor(picture, parts.icon), base));
    QVERIFY(holdsColor(picture, parts.icon, red));
  } else {
    QVERIFY(near(commonColor(picture, parts.icon), fill));
    QVERIFY(holdsColor(picture, parts.icon, ink));
  }
  // The tag is filled for every status, the two red ones included. Only the icon differs, which is
  // why it is checked in two branches and the tag in none.
  QVERIFY(near(commonColor(picture, parts.tag), fill));
  QVERIFY(holdsColor(picture, parts.tag, ink));

  // Bold text runs wider than the table's plain font, so the fit has to be measured with a bold
  // copy.
  QFont bold = table->font();
  bold.setBold(true);
  // Columns 7 and 8 are the first and second decision. Their colour follows their own text, not
  // the status: with a first approval and a final refusal, column 7 is green and column 8 red.
  for (const auto& [column, decision] : {std::pair{7, first}, std::pair{8, second}}) {
    const QRect rect = table->visualRect(table->model()->index(0, column));
    const bool alarming = decision == QLatin1String("Pending") || decision.contains(QLatin1String("Refuse"));
    QVERIFY2(holdsColor(picture, rect, alarming ? red : green), qPrintable(decision));
    // The opposite colour must be absent as well, since finding the right one somewhere in the
    // cell does not rule out a text painted in both.
    QVERIFY(!holdsColor(picture, rect, alarming ? green : red));
    // Fitted to the bold text: nothing of it is cut.
    QVERIFY2(QFontMetrics(bold).horizontalAdvance(decision) <= rect.width(), qPrintable(decision));
  }
  // Every text keeps clear of its cell's edges: an Arabic name, whose letters join up to its ends,
  // does not run on into the next column.
  for (int column = 1; column < table->model()->columnCount(); ++column) {
    const QRect rect = table->visualRect(table->model()->index(0, column));
    if (!picture.rect().contains(rect)) continue;  // scrolled out of the window
    // The bounds start crossed over, left at the right edge and right at the left, so the first
    // ink pixel sets both. A cell without ink keeps them crossed and passes if it is at least five
    // pixels wide.
    int left = rect.right();
    int right = rect.left();
    // Walks the cell's pixels without the outermost rows at top and bottom, so what is drawn along
    // the row's edges is not taken for text. A pixel is ink when its contrast with the background
    // is above 2, which leaves out faint smoothing.
    for (int x = rect.left(); x <= rect.right(); ++x)
      for (int y = rect.top() + 2; y < rect.bottom() - 2; ++y)
        if (contrast(QColor::fromRgb(picture.pixel(x, y)), base) > 2) {
          left = qMin(left, x);
          right = qMax(right, x);
        }
    // Four pixels must stay clear on either side. In a cell that starts at 100, ink from 104
    // passes and ink from 103 fails.
    QVERIFY2(left - rect.left() >= 4 && rect.right() - right >= 4,
             qPrintable(QStringLiteral("column %1: ink from %2 to %3 in %4 to %5")
                            .arg(column)
                            .arg(left)
                            .arg(right)
                            .arg(rect.left())
                            .arg(rect.right())));
  }
}

// Fixes the column order that other tests lean on by number: 2 for the name, 7 and 8 for the
// decisions. The summary adds the days of the three requests, 2 + 5 + 1 = 8, and its trailing
// space is part of the text.
void TestVacations::gridAndTotal() {
  Vacations screen("2");
  QAbstractItemModel* model = screen.grid()->view()->model();
  QStringList titles;
  for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
  QCOMPARE(titles, (QStringList{"Status", "Timestamp", "Name", "Vacation Duration", "Start Date", "End Date",
                                "Reason", "First Decision", "Second Decision"}));
  QCOMPARE(screen.cell(1, 2), QStringLiteral("Ali"));
  QCOMPARE(screen.cell(1, 3), QStringLiteral("5"));
  // The label says vacations; the number is the days.
  QCOMPARE(screen.grid()->summaryModel()->index(0, 0).data().toString(),
           QStringLiteral("Total vacations : 8 "));
}

void TestVacations::fieldUsersGetNoMenu() {
  Vacations screen("0");
  screen.tap(0);
  // Posted events get their turn before the menu is looked for. Checked straight after the click,
  // a menu that was still about to open would go unnoticed.
  QVERIFY(runPosted());
  QVERIFY(!screen.view()->rowMenu());
  // The same click by a zone leader does open the menu, which shows that the tap reaches the row
  // and that the field user's role is what held it back.
  Vacations leader("1");
  leader.tap(0);
  QTRY_VERIFY(leader.view()->rowMenu());
  // The decisions' icons in their colours: Approve a green check, Refuse a red cancel.
  const QList<QPushButton*> entries = leader.view()->rowMenu()->entries();
  QCOMPARE(entries.size(), 2);
  const QImage approve = entries[0]->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage refuse = entries[1]->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
  QVERIFY(holdsColor(approve, approve.rect(), QColor(0x4C, 0xAF, 0x50), 8));
  // Finding green is not enough: an icon left partly black would pass that check, so black is
  // ruled out too.
  QVERIFY(!holdsColor(approve, approve.rect(), Qt::black, 40));
  QVERIFY(holdsColor(refuse, refuse.rect(), AppColors::destructiveRed(), 8));
}

// The role picks the field that is written, vacation_first or vacation_second. A decision that is
// taken tells the requester, and a leader's also goes to "zorv2" for the final decision. One that
// is not taken notifies nobody.
void TestVacations::decision_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("status");  // the backend's answer to the decision
  QTest::addColumn<QString>("actionOn");
  QTest::addColumn<QStringList>("topics");  // the notifications, in order
  QTest::addColumn<QString>("told");        // the dialog's or snackbar's text
  QTest::newRow("leader, taken") << "1"
                                 << "success"
                                 << "vacation_first" << QStringList{"user101", "zorv2"}
                                 << "The vacation request has been approved";
  QTest::newRow("leader, not taken") << "1"
                                     << "fail"
                                     << "vacation_first" << QStringList{}
                                     << "The vacation request already has been approved.";
  QTest::newRow("company-wide, taken")
      << "2"
      << "success"
      << "vacation_second" << QStringList{"user101"} << "The vacation request has been approved";
  QTest::newRow("company-wide, not taken")
      << "2"
      << "fail"
      << "vacation_second" << QStringList{} << "The vacation request already has been approved.";
}

void TestVacations::decision() {
  QFETCH(QString, rule);
  QFETCH(QString, status);
  QFETCH(QString, actionOn);
  QFETCH(QStringList, topics);
  QFETCH(QString, told);
  Vacations screen(rule);
  screen.backend.script(kAction, ScriptedReply::json(R"({"status":")" + status.toUtf8() + R"("})"));
  // Opening the screen has loaded the list already, so the count is noted before the decision and
  // the reload is read as one more.
  const int loads = screen.backend.count(rule == "1" ? kZone : kAll);
  screen.tap(0);
  QTRY_VERIFY(screen.view()->rowMenu());
  screen.view()->rowMenu()->choose(QStringLiteral("approve"));
  // The request has to be waited for before it is read, as first() needs a list that is not empty.
  QTRY_COMPARE(screen.backend.count(kAction), 1);
  QCOMPARE(screen.backend.requestsTo(kAction).first().fields,
           (Fields{{"dbName", "zorv"},
                   {"vacationID", "1"},
                   {"actionOn", actionOn},
                   {"actionDo", "Approved By - Huda Salim"}}));
  // Reloaded whatever the answer, then told.
  QTRY_COMPARE(screen.backend.count(rule == "1" ? kZone : kAll), loads + 1);
  QTRY_VERIFY(screen.idle());
  QTRY_VERIFY(!screen.probe->told().isEmpty() && screen.probe->told().last().text == told);
  // Waiting for the count shows that the expected notifications came; the second check, once the
  // network is quiet, shows that no more followed. With no topics the wait passes at once and the
  // second check does the work.
  QTRY_COMPARE(screen.backend.count(kNotify), topics.size());
  QVERIFY(waitForQuietNetwork(screen.host()));
  QCOMPARE(screen.backend.count(kNotify), topics.size());
  QStringList sent;
  for (const RecordedRequest& notice : screen.backend.requestsTo(kNotify)) sent << notice.field("topic");
  QCOMPARE(sent, topics);
  // A decision that was not taken sent nothing, so the test must stop here: first() below would
  // have no notification to read.
  if (topics.isEmpty()) {
    QCOMPARE(screen.probe->told().last().title, QStringLiteral("Attention !!"));
    return;
  }
  // The requester's answer goes out first, so it is the first notice for both roles. The title and
  // body are the same for them, and the content tells a pre-approval from a final decision.
  const RecordedRequest answer = screen.backend.requestsTo(kNotify).first();
  QCOMPARE(answer.field("title"), QStringLiteral("Vacation Answer"));
  QCOMPARE(answer.field("body"), QStringLiteral("Your vacation has been Approved By - Huda Salim"));
  QCOMPARE(
      answer.field("content"),
      rule == "1"
          ? QStringLiteral(
                "Your vacation has been pre-approved by Huda Salim, Please waiting for final decision")
          : QStringLiteral("Your vacation has been Approved By - Huda Salim, This is the final decision. "
                           "Have fun on your vacation!"));
  // A company-wide decision sends one notice, so last() would be the requester's answer again. The
  // review notice exists for the leader alone, and takes its name and days from the decided
  // request: Zainab, 2.
  if (rule != "1") return;
  const RecordedRequest review = screen.backend.requestsTo(kNotify).last();
  QCOMPARE(review.field("title"), QStringLiteral("Vacation Request"));
  QCOMPARE(review.field("body"), QStringLiteral("New vacation has been requested"));
  QCOMPARE(
      review.field("content"),
      QStringLiteral(
          "Zainab has requested a new vacation for 2 day. Please review this request and approve/deny it "
          "in the vacation section. Note its pre-approved by - Huda Salim"));
}

// Ali's request has id 2 and moves from row 1 to row 0 by sorting. If the menu took the row number
// into the unsorted list, it would decide request 1, Zainab's. The id sent and the topic "user102"
// both show that the record shown was used.
void TestVacations::decisionActsOnTheSortedRow() {
  Vacations screen("2");
  screen.backend.script(kAction, ScriptedReply::json(R"({"status":"success"})"));
  screen.grid()->sortByColumn(2, Qt::AscendingOrder);  // Ali, Murtada, Zainab
  QCOMPARE(screen.cell(0, 2), QStringLiteral("Ali"));
  screen.tap(0);
  QTRY_VERIFY(screen.view()->rowMenu());
  screen.view()->rowMenu()->choose(QStringLiteral("approve"));
  QTRY_COMPARE(screen.backend.count(kAction), 1);
  QCOMPARE(screen.backend.requestsTo(kAction).first().field("vacationID"), QStringLiteral("2"));
  QTRY_COMPARE(screen.backend.count(kNotify), 1);
  QCOMPARE(screen.backend.requestsTo(kNotify).first().field("topic"), QStringLiteral("user102"));
}

void TestVacations::refusalNeedsAReason() {
  Vacations screen("1");
  screen.backend.script(kAction, ScriptedReply::json(R"({"status":"success"})"));
  // The list is unsorted here, so row 1 is Ali's request, id 2, of user 102.
  screen.tap(1);
  QTRY_VERIFY(screen.view()->rowMenu());
  screen.view()->rowMenu()->choose(QStringLiteral("refuse"));
  QTRY_VERIFY(screen.app->window().findChild<QPlainTextEdit*>("refuseReasonField"));
  auto* field = screen.app->window().findChild<QPlainTextEdit*>("refuseReasonField");
  auto* submit = screen.app->window().findChild<QPushButton*>("refuseReasonSubmit");
  // Blanks alone count as no reason. The error is expected straight after the click, without
  // waiting, the field is emptied and the dialog stays open for another try.
  field->setPlainText(QStringLiteral("   "));
  submit->click();
  QVERIFY(!screen.probe->told().isEmpty());
  QCOMPARE(screen.probe->told().last().title, QStringLiteral("Error"));
  QCOMPARE(screen.probe->told().last().text, QStringLiteral("Reason cannot be empty"));
  QVERIFY(field->toPlainText().isEmpty());
  QVERIFY(screen.app->window().findChild<QPlainTextEdit*>("refuseReasonField"));
  // Checked before the good reason is entered, so that the single request counted below must come
  // from the second submit.
  QCOMPARE(screen.backend.count(kAction), 0);

  // The field was emptied by the failed try, so inserting leaves just this text. The blanks around
  // it must be gone from the notification's content below.
  field->insertPlainText(QStringLiteral("  الجرد السنوي  "));
  submit->click();
  QTRY_COMPARE(screen.backend.count(kAction), 1);
  // The reason is not among the fields of the decision; it reaches the requester through the
  // notification's content.
  QCOMPARE(screen.backend.requestsTo(kAction).first().fields,
           (Fields{{"dbName", "zorv"},
                   {"vacationID", "2"},
                   {"actionOn", "vacation_first"},
                   {"actionDo", "Refused By - Huda Salim"}}));
  QTRY_COMPARE(screen.backend.count(kNotify), 1);
  const RecordedRequest answer = screen.backend.requestsTo(kNotify).first();
  QCOMPARE(answer.field("topic"), QStringLiteral("user102"));
  QCOMPARE(answer.field("content"),
           QStringLiteral(
               "Your vacation has been Refused By - Huda Salim for the following reason: الجرد السنوي"));
  QTRY_VERIFY(!screen.probe->told().isEmpty() &&
              screen.probe->told().last().text == QStringLiteral("The vacation request has been refused"));
  // A refusal is told to the requester alone.
  QVERIFY(waitForQuietNetwork(screen.host()));
  QCOMPARE(screen.backend.count(kNotify), 1);
}

// Makes a main() with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestVacations)
#include "tst_vacations.moc"
