// The assessments of representatives: the list opened on the latest quartile, the quartile choice,
// the rights of the position "MSL", the form's score check, the confirmation of the total, the
// insert and edit bodies, the refusal of a second send while one runs, the delete.
#include "picture_checks.h"
#include "screen_fixture.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/msl/assessment_details_con.h"
#include "control/msl/assessment_form_con.h"
#include "model/class/quartile_details_model.h"
#include "model/design/customdropmenu.h"
#include "view/msl/assessment_details_view.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
// Each path serves twice: as the key under which a test scripts a reply and as the key under which
// it looks up the requests that reached the backend.
const char* kQuartiles = "/API2/msl/assessment_by_quartile.php";
const char* kList = "/API2/msl/assessment_details.php";
const char* kInsert = "/API2/msl/assessment_insert.php";
const char* kEdit = "/API2/msl/assessment_edit.php";
const char* kDelete = "/API2/msl/assessment_delete.php";
const char* kUsers = "/API2/users/users.php";
// The replies to insert, edit and delete carry a status alone. The tests script this one for a
// change that succeeds and a "fail" status for one that does not.
const QByteArray kSuccess = R"({"status":"success"})";

// Only the first score varies; the other five are fixed at 2, 1, 0, 1 and 2, which add up to 6, so
// the total stays the true sum as a1 + 6. With a1 = 2 the row reads a total of 8. Changing a fixed
// score means changing that 6 and the totals the tests expect. The two texts go into one arg()
// call, so a percent marker inside a name is not taken for a placeholder.
QByteArray assessmentRow(int id, const char* name, const char* quartile, int a1) {
  return QStringLiteral(
             R"({"assessment_id":%1,"assessment_name":"%2","assessment_zone":"Basra","assessment_userID":4,)"
             R"("assessment_quartile":"%3","assessment_a1":%4,"assessment_a2":2,"assessment_a3":1,)"
             R"("assessment_a4":0,"assessment_a5":1,"assessment_a6":2,"assessment_total":%5,)"
             R"("assessment_by":"Maryam","assessment_updated_by":"Maryam"})")
      .arg(id)
      .arg(QString::fromUtf8(name), QString::fromUtf8(quartile))
      .arg(a1)
      .arg(a1 + 6)
      .toUtf8();
}

// Repeated texts are kept and the order is that of the list, which the test of repeated choices
// relies on. An empty list gives an empty "data" array.
QByteArray quartiles(const QStringList& texts) {
  QByteArray body = R"({"status":"success","data":[)";
  // The comma goes before each entry but the first, so the array never ends in a trailing comma.
  for (int i = 0; i < texts.size(); ++i)
    body += QByteArray(i ? "," : "") + R"({"assessment_quartile":")" + texts[i].toUtf8() + "\"}";
  return body + "]}";
}

// Two rows, with totals 8 and 7. The second name is Arabic, so the tests that read it back also
// check that UTF-8 text survives the way from reply to grid and question.
const QByteArray kLatest = QByteArray(R"({"status":"success","data":[)") +
                           assessmentRow(7, "Ali Jasim", "Q4, 2026", 2) + "," +
                           assessmentRow(8, "علي حسين", "Q4, 2026", 1) + "]}";

// Scripts the two replies the list page needs before any page is opened. A test that wants another
// answer scripts the same path again afterwards, and the later reply is the one it counts on.
// Calling backend.clear() empties the record of requests while the scripted replies stay in force,
// so tests use it to make first() and count() speak of what follows.
struct Screen : ScreenFixture {
  explicit Screen(const QString& position = QStringLiteral("MSL")) : ScreenFixture(options(position)) {
    backend.script(kQuartiles, ScriptedReply::json(quartiles({"Q4, 2026", "Q3, 2026", "Q4, 2026"})));
    backend.script(kList, ScriptedReply::json(kLatest));
  }
  // Static because it runs while the base class is still being constructed, when no member
  // function of Screen may be called on the object. It also lets the window tests take the same
  // session and add a theme and a size before the fixture is built.
  static Options options(const QString& position) {
    Options options;
    options.session = {{"username", "Maryam"}, {"position", position}, {"rule", "0"}};
    return options;
  }
  // The two rows awaited are those of kLatest, so a test that scripts another list reply before
  // opening has to call open() itself and wait for its own condition.
  void openList() {
    open("/AssessmentDetailsView");
    QTRY_VERIFY(list() && list()->grid()->rowCount() == 2);
  }
  // Null while another page is shown, so waiting for list() to be non-null is how the tests tell
  // that the form has closed and the list is back.
  AssessmentDetailsView* list() const { return qobject_cast<AssessmentDetailsView*>(page()); }
  AssessmentDetailsCon* listCon() const { return controller<AssessmentDetailsCon>(); }
  AssessmentFormController* form() const { return controller<AssessmentFormController>(); }
  // Opens the dropdown `name`, waits for its list (loaded at each opening) and taps the row that
  // reads `text`, as the user does.
  void choose(const QString& name, const QString& text) {
    auto* menu = find<platform::SearchableDropdownBase>(name);
    QVERIFY(menu);
    menu->openMenu();
    // The rows arrive from a request, so they can be searched only once the menu has reached its
    // List state.
    QTRY_COMPARE(menu->menuState(), platform::SearchableDropdownBase::MenuState::List);
    auto* list = menu->menu()->findChild<QListView*>(QStringLiteral("dropdownList"));
    QVERIFY(list);
    // The text must match in full and the first match is taken, so with the quartiles Q4, Q3, Q4 a
    // choice of "Q4, 2026" taps row 0.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      if (index.data().toString() != text) continue;
      // The row has to be scrolled into view first, otherwise its rectangle could lie outside the
      // viewport and the click would miss it. The click goes to the viewport since that is the
      // widget in an item view that receives mouse events.
      list->scrollTo(index);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
      return;
    }
    QFAIL(qPrintable(QStringLiteral("no row reads ") + text));
  }
  // Needs the form open and at least six texts; index 0 is sent as a1 and index 5 as a6. The texts
  // go straight into the fields, so values such as "-1" can be set without typing.
  void fillScores(const QStringList& scores) {
    for (int i = 0; i < 6; ++i) form()->scores[i].setText(scores.at(i));
  }
  // Turns a grid record back into the typed assessment that confirmDelete() and editAssessment()
  // take, so a test acts on the very row shown. With kLatest, row 0 has the id 7 and row 1 the id
  // 8.
  QuartileDetailsModel shown(int row) const {
    return platform::itemAs<QuartileDetailsModel>(list()->grid()->recordAt(row));
  }
};
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data only supplies the rows for
// the test of the same name. Tests that need a screen build their own, so requests, notices and
// the chosen quartile do not carry over from one test or data row to the next.
class TestMslAssessments : public QObject {
  Q_OBJECT
 private slots:
  void opensOnTheLatestQuartile();
  void noQuartileShowsNoData_data();
  void noQuartileShowsNoData();
  void quartileChoicesRepeatAsSent();
  void pickingAQuartileLoadsIt();
  void theFocusStaysOnTheQuartileChoice();
  void rightsFollowThePosition_data();
  void rightsFollowThePosition();
  void deleteAsksThenReturnsToTheLatest();
  void validatePoints_data();
  void validatePoints();
  void confirmationShowsTheTotal_data();
  void confirmationShowsTheTotal();
  void insertBodyInOrder();
  void editBodyInOrderAndBackToTheLatest();
  void failedSendTellsAndKeepsTheForm();
  void secondSubmissionIsRefused();
  void rowsReadStrictly_data();
  void rowsReadStrictly();
  void quartileChoiceReadsWhole_data();
  void quartileChoiceReadsWhole();
  void listQuartileChoiceWithinTheWindow_data();
  void listQuartileChoiceWithinTheWindow();
};

void TestMslAssessments::opensOnTheLatestQuartile() {
  Screen s;
  s.openList();
  QCOMPARE(s.listCon()->quartile(), QStringLiteral("Q4, 2026"));
  // Fields is a list of pairs, so the comparison covers the order of the fields and fails on an
  // extra one. The outer parentheses are needed because the commas within the braces would
  // otherwise split the macro's arguments.
  QCOMPARE(s.backend.requestsTo(kQuartiles).first().fields, (Fields{{"dbName", "zorv"}}));
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"quartile", "Q4, 2026"}}));
  QAbstractItemModel* model = s.list()->grid()->model();
  QStringList headers;
  for (int column = 0; column < model->columnCount(); ++column)
    headers << model->headerData(column, Qt::Horizontal).toString();
  QCOMPARE(headers, (QStringList{"Name", "Zone", "Quartiles", "Core Msg", "Guidelines",
                                 "Dosage and Administration", "Drug Family and Mech. of Action",
                                 "Compe. Know.", "Selling Skills", "Total Score", "Eval. By", "Updated By"}));
  // Columns count from 0, so column 9 is "Total Score", the tenth header; row 0 shows 2 + 2 + 1 +
  // 0 + 1 + 2 = 8.
  QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("علي حسين"));
  QCOMPARE(model->index(0, 9).data().toString(), QStringLiteral("8"));
  QVERIFY(s.find("quartileMenu"));
}

// Three ways of having no quartile: a successful but empty reply, a refused one, and a server
// error. They must all end in the same state.
void TestMslAssessments::noQuartileShowsNoData_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::newRow("empty data") << QByteArray(R"({"status":"success","data":[]})");
  QTest::newRow("not success") << QByteArray(R"({"status":"fail","data":[]})");
  QTest::newRow("no reply") << QByteArray("{}");
}

void TestMslAssessments::noQuartileShowsNoData() {
  QFETCH(QByteArray, reply);
  Screen s;
  // The body "{}" doubles as the mark for a server error and is sent with status 500, the others
  // with 200. A new data row with that body would get the 500 too.
  s.backend.script(kQuartiles, ScriptedReply::json(reply, reply == "{}" ? 500 : 200));
  // The list has to fail as well, as the reply scripted by Screen would fill the grid whatever
  // quartile was asked for.
  s.backend.script(kList, ScriptedReply::json(R"({"status":"fail","data":[]})"));
  s.open("/AssessmentDetailsView");
  QTRY_COMPARE(s.backend.count(kList), 1);
  // The list is asked for "No Data" as it stands, and shows the no-data picture.
  QCOMPARE(s.backend.requestsTo(kList).first().fields, (Fields{{"dbName", "zorv"}, {"quartile", "No Data"}}));
  QTRY_VERIFY(s.listCon()->statusRequest() == StatusRequest::fail);
  QCOMPARE(s.listCon()->quartile(), QStringLiteral("No Data"));
  // Either outcome passes, a choice that was not built or one that is hidden. isVisibleTo() looks
  // at hiding below the page only, so the answer does not depend on the window being on screen.
  QVERIFY(!s.find("quartileMenu") || !s.find("quartileMenu")->isVisibleTo(s.page()));
}

void TestMslAssessments::quartileChoicesRepeatAsSent() {
  Screen s;
  s.openList();
  // An empty search text filters nothing, so all three entries come back, the repeated one
  // included.
  const QVariantList choices = await(s.listCon()->getQuartileData(QString()));
  QStringList texts;
  for (const QVariant& choice : choices) texts << choice.toMap().value("quartile").toString();
  QCOMPARE(texts, (QStringList{"Q4, 2026", "Q3, 2026", "Q4, 2026"}));
  // The search compares letter case.
  QCOMPARE(await(s.listCon()->getQuartileData("Q3")).size(), 1);
  QCOMPARE(await(s.listCon()->getQuartileData("q3")).size(), 0);
  // Scripted on the screen already open: the next call has to ask the backend again to see it, and
  // a failed reply yields an empty list of choices, not the earlier ones.
  s.backend.script(kQuartiles, ScriptedReply::json(R"({"status":"fail"})"));
  QVERIFY(await(s.listCon()->getQuartileData(QString())).isEmpty());
}

void TestMslAssessments::pickingAQuartileLoadsIt() {
  Screen s;
  s.openList();
  // Forgets the requests made on opening, so that first() below is the request caused by the pick.
  s.backend.clear();
  // One row instead of the two on display, so a row count of 1 shows that the new answer has
  // reached the grid.
  s.backend.script(kList, ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                              assessmentRow(3, "Sara", "Q3, 2026", 1) + "]}"));
  s.choose("quartileMenu", "Q3, 2026");
  QTRY_COMPARE(s.list()->grid()->rowCount(), 1);
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"quartile", "Q3, 2026"}}));
  QCOMPARE(s.listCon()->quartile(), QStringLiteral("Q3, 2026"));
}

// The choice is built again with the quartile chosen, and hidden while its assessments load: the
// focus comes back to it (where a Space opens the list again), not to the app bar's back button.
void TestMslAssessments::theFocusStaysOnTheQuartileChoice() {
  Screen s;
  s.openList();
  s.backend.clear();
  s.backend.script(kList, ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                              assessmentRow(3, "Sara", "Q3, 2026", 1) + "]}"));
  // Kept to tell the old choice from the rebuilt one. After the pick this pointer may refer to a
  // widget already destroyed, so it is only compared from then on, not dereferenced.
  QWidget* before = s.find("quartileMenu");
  before->setFocus(Qt::TabFocusReason);
  // The focus may rest on the menu itself or on a widget inside it; both count, here and in the
  // last check.
  QTRY_VERIFY(QApplication::focusWidget() == before || before->isAncestorOf(QApplication::focusWidget()));
  s.choose("quartileMenu", "Q3, 2026");
  QTRY_COMPARE(s.list()->grid()->rowCount(), 1);
  // There may be no focus widget for a moment while the choice is hidden, so the test waits for
  // one before reading it.
  QTRY_VERIFY(QApplication::focusWidget());
  QWidget* menu = s.find("quartileMenu");
  // A different address shows that the choice was really rebuilt; without this the focus check
  // could pass on a widget that was never replaced.
  QVERIFY(menu && menu != before);
  QWidget* focused = QApplication::focusWidget();
  QVERIFY2(focused == menu || menu->isAncestorOf(focused), qPrintable(focused->objectName()));
}

// The right takes the exact text "MSL": a longer position that begins with it and the same letters
// in lower case are both refused.
void TestMslAssessments::rightsFollowThePosition_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("MSL") << "MSL" << true;
  QTest::newRow("MSL Junior") << "MSL Junior" << false;
  QTest::newRow("msl") << "msl" << false;
  QTest::newRow("Medical Rep.") << "Medical Rep." << false;
}

void TestMslAssessments::rightsFollowThePosition() {
  QFETCH(QString, position);
  QFETCH(bool, allowed);
  Screen s(position);
  s.openList();
  QCOMPARE(s.find("addAssessment") != nullptr, allowed);
  // Any assessment, whoever made it: the row menu follows the position alone.
  QMenu* menu = s.list()->openRowMenu(s.list()->grid()->recordAt(1), QPoint());
  QCOMPARE(menu != nullptr, allowed);
  if (menu) menu->close();
}

void TestMslAssessments::deleteAsksThenReturnsToTheLatest() {
  Screen s;
  s.openList();
  // Moves the controller off the latest quartile without loading anything: the grid still holds
  // the rows of kLatest, so row 1 is still the id 8. Without this step, a return to "Q4, 2026"
  // could not be told from having stayed there.
  s.listCon()->setQuartile("Q3, 2026");
  s.backend.clear();
  s.backend.script(kDelete, ScriptedReply::json(kSuccess));
  // The answer is given by its position among the question's answers and has to be set before the
  // question is asked.
  s.host().feedback().answerNext(0);  // "Yes"
  s.listCon()->confirmDelete(s.shown(1));
  // The two notices are the question and the outcome. Once both are there, the requests are
  // checked without further waiting, which shows that the reload was asked for before the success
  // was told.
  QTRY_COMPARE(s.probe->told().size(), 2);
  const platform::Notice question = s.probe->told().first();
  QCOMPARE(question.title, QStringLiteral("Attention !!"));
  QCOMPARE(question.text, QStringLiteral("Are you sure to delete علي حسين from assessment?"));
  QCOMPARE(question.answers, (QStringList{"Yes", "No"}));
  QCOMPARE(s.backend.requestsTo(kDelete).first().fields, (Fields{{"dbName", "zorv"}, {"assessmentID", "8"}}));
  // Back on the latest quartile before "Success".
  QCOMPARE(s.backend.count(kQuartiles), 1);
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"quartile", "Q4, 2026"}}));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("The selection has been deleted"));
}

// Only whole numbers written in digits pass, so "1e0" is refused although its value is 1. The
// maximum is an upper bound alone, so "-1" passes, and a score equal to the maximum is valid.
void TestMslAssessments::validatePoints_data() {
  QTest::addColumn<QVariant>("value");  // invalid: no value
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QString>("message");  // empty: valid
  QTest::newRow("absent") << QVariant() << 2 << "This is required";
  QTest::newRow("empty") << QVariant("") << 2 << "This is required";
  QTest::newRow("fraction") << QVariant("1.5") << 2 << "Enter only number";
  QTest::newRow("exponent") << QVariant("1e0") << 2 << "Enter only number";
  QTest::newRow("letters") << QVariant("two") << 2 << "Enter only number";
  QTest::newRow("blank around") << QVariant(" 1") << 2 << "Enter only number";
  QTest::newRow("above two") << QVariant("3") << 2 << "Please enter 2 or less";
  QTest::newRow("above one") << QVariant("2") << 1 << "Please enter 1 or less";
  QTest::newRow("maximum") << QVariant("2") << 2 << "";
  QTest::newRow("zero") << QVariant("0") << 1 << "";
  QTest::newRow("negative") << QVariant("-1") << 2 << "";
}

void TestMslAssessments::validatePoints() {
  QFETCH(QVariant, value);
  QFETCH(int, maximum);
  QFETCH(QString, message);
  // An invalid QVariant becomes nullopt, which keeps an absent value apart from an empty text;
  // both have to give "This is required".
  const std::optional<QString> given =
      value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
  const std::optional<QString> answer = AssessmentFormController::validatePoints(given, maximum);
  // validatePoints() answers nullopt for a valid score, which is turned into the empty text that
  // stands for "valid" in the data rows.
  QCOMPARE(answer.value_or(QString()), message);
}

// The totals are plain sums: 2 + 2 + 1 + 1 + 2 + 2 = 10, and 2 - 1 + 1 + 0 + 2 + 2 = 6, so a
// negative score lowers the total and is not cut off at 0.
void TestMslAssessments::confirmationShowsTheTotal_data() {
  QTest::addColumn<QStringList>("scores");
  QTest::addColumn<QString>("title");
  QTest::newRow("full marks") << QStringList{"2", "2", "1", "1", "2", "2"}
                              << "Summary\nName: Sara\nTotal score 10 Points";
  QTest::newRow("a negative score") << QStringList{"2", "-1", "1", "0", "2", "2"}
                                    << "Summary\nName: Sara\nTotal score 6 Points";
}

void TestMslAssessments::confirmationShowsTheTotal() {
  QFETCH(QStringList, scores);
  QFETCH(QString, title);
  Screen s;
  s.open("/AssessmentFormView");
  QTRY_VERIFY(s.form());
  // The name is set directly, without the picker, and no quartile is chosen: the title needs only
  // the name and the six scores.
  s.form()->name.setText("Sara");
  s.fillScores(scores);
  QCOMPARE(s.form()->summaryTitle(), title);
}

void TestMslAssessments::insertBodyInOrder() {
  Screen s;
  // The one user offered supplies three fields of the body: the name, the zone and, from users_id,
  // the userID.
  s.backend.script(
      kUsers,
      ScriptedReply::json(
          R"({"status":"success","data":[{"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"}]})"));
  s.backend.script(kInsert, ScriptedReply::json(kSuccess));
  s.openList();
  QTest::mouseClick(s.find<QPushButton>("addAssessment"), Qt::LeftButton);
  QTRY_VERIFY(s.form());
  s.choose("userPicker", "Ali Jasim");
  // The year first: the text sent still reads quartile, then year.
  s.choose("yearPartMenu", "2026");
  s.choose("quartilePartMenu", "Q2");
  s.fillScores({"2", "1", "1", "0", "2", "2"});
  // Forgets the requests made so far, so that the single quartile request expected at the end is
  // the list loading again after the form.
  s.backend.clear();
  // "Proceed" is the second answer, index 1, whereas in the delete question the answer that goes
  // ahead is index 0.
  s.host().feedback().answerNext(1);  // "Proceed"
  await(s.form()->sendAssessment());
  // When sendAssessment() returns, the question is still the last notice told. The insert request
  // and its outcome come later, which is why they are waited for below.
  const platform::Notice question = s.probe->told().last();
  QCOMPARE(question.title, QStringLiteral("Summary\nName: Ali Jasim\nTotal score 8 Points"));
  QCOMPARE(question.answers, (QStringList{"Cancel", "Proceed"}));
  QTRY_COMPARE(s.backend.count(kInsert), 1);
  // All values travel as text, the numbers too. The total is 2 + 1 + 1 + 0 + 2 + 2 = 8, and "By"
  // is the username of the session.
  QCOMPARE(s.backend.requestsTo(kInsert).first().fields, (Fields{{"dbName", "zorv"},
                                                                 {"name", "Ali Jasim"},
                                                                 {"zone", "Basra"},
                                                                 {"userID", "4"},
                                                                 {"quartile", "Q2, 2026"},
                                                                 {"a1", "2"},
                                                                 {"a2", "1"},
                                                                 {"a3", "1"},
                                                                 {"a4", "0"},
                                                                 {"a5", "2"},
                                                                 {"a6", "2"},
                                                                 {"aTotal", "8"},
                                                                 {"By", "Maryam"}}));
  QTRY_VERIFY(s.list());
  QTRY_COMPARE(s.probe->told().last().text,
               QStringLiteral("The assessment for Ali Jasim has been completed."));
  QTRY_COMPARE(s.backend.count(kQuartiles), 1);
}

void TestMslAssessments::editBodyInOrderAndBackToTheLatest() {
  Screen s;
  s.openList();
  // Set apart from the latest quartile so that the last check can see the return to it. The row
  // edited still belongs to "Q4, 2026".
  s.listCon()->setQuartile("Q3, 2026");
  s.backend.script(kEdit, ScriptedReply::json(kSuccess));
  // Started without waiting for its end, so that the test can go on and work the form it opens.
  platform::spawn("edit", s.listCon()->editAssessment(s.shown(0)));
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->isEdit, true);
  // The stored "Q4, 2026" is taken apart into the two fields, and sending puts it together again
  // with whichever part was changed.
  QCOMPARE(s.form()->quartilePart.text(), QStringLiteral("Q4"));
  QCOMPARE(s.form()->yearPart.text(), QStringLiteral("2026"));
  // The person assessed cannot be changed in an edit. Accordingly the body below has no name, zone
  // or userID and tells the record by its assessmentID alone.
  QVERIFY(!s.find("userPicker"));
  // Only a new quartile: the year stays.
  s.choose("quartilePartMenu", "Q1");
  // Index 4 is a5, which was 1. Raising it to 2 takes the total from 8 to 9, so the total sent
  // must be worked out from the fields and not copied from the row.
  s.form()->scores[4].setText("2");
  s.backend.clear();
  s.host().feedback().answerNext(1);
  await(s.form()->sendAssessment());
  QTRY_COMPARE(s.backend.count(kEdit), 1);
  QCOMPARE(s.backend.requestsTo(kEdit).first().fields, (Fields{{"dbName", "zorv"},
                                                               {"quartile", "Q1, 2026"},
                                                               {"a1", "2"},
                                                               {"a2", "2"},
                                                               {"a3", "1"},
                                                               {"a4", "0"},
                                                               {"a5", "2"},
                                                               {"a6", "2"},
                                                               {"aTotal", "9"},
                                                               {"updatedBy", "Maryam"},
                                                               {"assessmentID", "7"}}));
  QTRY_VERIFY(s.list());
  QTRY_COMPARE(s.probe->told().last().text, QStringLiteral("The assessment for Ali Jasim has been updated."));
  // The list is back on the latest quartile.
  QTRY_COMPARE(s.backend.count(kList), 1);
  QCOMPARE(s.listCon()->quartile(), QStringLiteral("Q4, 2026"));
}

void TestMslAssessments::failedSendTellsAndKeepsTheForm() {
  Screen s;
  s.openList();
  // The request itself goes through and only the status in the reply says "fail", so this covers a
  // refusal by the server, not a broken connection.
  s.backend.script(kEdit, ScriptedReply::json(R"({"status":"fail"})"));
  platform::spawn("edit", s.listCon()->editAssessment(s.shown(0)));
  QTRY_VERIFY(s.form());
  s.host().feedback().answerNext(1);
  await(s.form()->sendAssessment());
  QTRY_COMPARE(s.probe->told().last().title, QStringLiteral("Error"));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("There is an unknown issue"));
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("error"));
  QVERIFY(s.form());
  // The flag must be cleared after a failure, since a form still marked as sending would refuse
  // another try. The button goes back to "Update", its text in an edit.
  QCOMPARE(s.form()->sending, false);
  QCOMPARE(s.find<QPushButton>("sendAssessment")->text(), QStringLiteral("Update"));
}

void TestMslAssessments::secondSubmissionIsRefused() {
  Screen s;
  s.openList();
  // The delay keeps the first request open long enough for the second attempts below to fall
  // within it.
  ScriptedReply slow = ScriptedReply::json(kSuccess);
  slow.delayMs = 300;
  s.backend.script(kEdit, slow);
  platform::spawn("edit", s.listCon()->editAssessment(s.shown(0)));
  QTRY_VERIFY(s.form());
  // proceed() sends without asking, so no question from the first submission can blur the count of
  // notices.
  platform::spawn("first", s.form()->proceed());
  // The changed button text shows that the first submission is under way; trying again before that
  // would not test the refusal.
  QTRY_COMPARE(s.find<QPushButton>("sendAssessment")->text(), QStringLiteral("Please Wait...."));
  // Pressed again while the first request runs: neither a question nor a second request.
  const qsizetype told = s.probe->told().size();
  // Both ways in are tried, the one that asks first and the one that sends at once, as each has to
  // refuse while a request runs.
  await(s.form()->sendAssessment());
  await(s.form()->proceed());
  QCOMPARE(s.probe->told().size(), told);
  // The list comes back once the first edit has succeeded, so the count after it would also
  // include a second request sent in the meantime.
  QTRY_VERIFY(s.list());
  QCOMPARE(s.backend.count(kEdit), 1);
}

// Each refused row spoils one key: a number sent as text, a fraction where a whole number is due,
// a number where text is due, and a missing key. An empty key leaves the row as it is, whatever
// the value column holds.
void TestMslAssessments::rowsReadStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QJsonValue>("value");  // undefined: the key is left out
  QTest::addColumn<bool>("reads");
  QTest::newRow("as sent") << QString() << QJsonValue() << true;
  QTest::newRow("score as text") << "assessment_a3" << QJsonValue("1") << false;
  QTest::newRow("total fractional") << "assessment_total" << QJsonValue(8.5) << false;
  QTest::newRow("quartile as number") << "assessment_quartile" << QJsonValue(4) << false;
  QTest::newRow("no updater") << "assessment_updated_by" << QJsonValue(QJsonValue::Undefined) << false;
}

void TestMslAssessments::rowsReadStrictly() {
  QFETCH(QString, key);
  QFETCH(QJsonValue, value);
  QFETCH(bool, reads);
  QJsonObject row = QJsonDocument::fromJson(assessmentRow(5, "Sara", "Q1, 2025", 2)).object();
  if (!key.isEmpty()) {
    if (value.isUndefined())
      row.remove(key);
    else
      row.insert(key, value);
  }
  if (!reads) {
    // A bad row has to throw this exception type; reading it with a default value in place of the
    // bad one would fail the test.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, QuartileDetailsModel::fromJson(row));
    return;
  }
  const QuartileDetailsModel assessment = QuartileDetailsModel::fromJson(row);
  QCOMPARE(assessment.total, 8);
  QStringList keys;
  // The order of the keys is checked on the list that toJson() gives, because QJsonObject keeps
  // its keys sorted and the comparison after it could not notice a changed order.
  for (const auto& [name, field] : assessment.toJson()) keys << name;
  QCOMPARE(keys, (QStringList{"assessment_id", "assessment_name", "assessment_zone", "assessment_userID",
                              "assessment_quartile", "assessment_a1", "assessment_a2", "assessment_a3",
                              "assessment_a4", "assessment_a5", "assessment_a6", "assessment_total",
                              "assessment_by", "assessment_updated_by"}));
  QCOMPARE(toJsonObject(assessment.toJson()), row);
}

void TestMslAssessments::quartileChoiceReadsWhole_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("dark");
  QTest::newRow("narrow, light") << 360 << false;
  QTest::newRow("narrow, dark") << 360 << true;
  QTest::newRow("wide, dark") << 1000 << true;
}

// The quartile and the year read whole, hints and choices, side by side when the form is wide
// enough for both and one under the other when it is not, and always within the window.
void TestMslAssessments::quartileChoiceReadsWhole() {
  QFETCH(int, width);
  QFETCH(bool, dark);
  // The theme and the window size have to be in the options before the fixture is built, and
  // Screen takes only a position. So the plain fixture is used, without the replies that Screen
  // scripts.
  ScreenFixture::Options options = Screen::options(QStringLiteral("MSL"));
  options.session.insert("isDarkMode", dark);
  options.windowSize = QSize(width, 760);
  ScreenFixture s(options);
  s.open("/AssessmentFormView");
  QTRY_VERIFY(s.find("quartilePartMenu") && s.find("quartilePartMenu")->isVisible());
  s.waitForShownPage();
  QWidget* window = &s.app->window();
  // The width and the theme are part of the file name, so the data rows do not overwrite each
  // other's pictures.
  QVERIFY(window->grab().save(
      picturePath(QStringLiteral("assessment-form-%1-%2.png").arg(width).arg(dark ? "dark" : "light"))));
  QList<QRect> places;
  for (const char* name : {"quartilePartMenu", "yearPartMenu"}) {
    auto* menu = s.find<CustomDropMenu>(name);
    auto* field = menu->findChild<QLineEdit*>("dropdownField");
    // Measured with the field's own font, so the check follows the style in use. The hint counts
    // as well as each choice, since the longest of them decides whether the field is wide enough.
    const QFontMetrics metrics = field->fontMetrics();
    QStringList texts{field->placeholderText()};
    for (const QVariant& item : menu->items()) texts << item.toString();
    for (const QString& text : texts)
      QVERIFY2(metrics.horizontalAdvance(text) <= textRoom(field),
               qPrintable(QStringLiteral("%1 in %2").arg(text).arg(textRoom(field))));
    // Both places are taken in window coordinates, so they can be compared even if the two menus
    // have different parents.
    places << QRect(menu->mapTo(window, QPoint(0, 0)), menu->size());
    // QRect::right() is the last column inside the rectangle, left + width - 1, so in a window 360
    // wide the largest value allowed is 359.
    QVERIFY2(places.last().right() < window->width(), name);
  }
  QVERIFY(!places[0].intersects(places[1]));
  // Only the wide window requires the two on one line. On a narrow one it is enough that they do
  // not overlap.
  if (width >= 1000) QCOMPARE(places[0].top(), places[1].top());
}

void TestMslAssessments::listQuartileChoiceWithinTheWindow_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("dark");
  QTest::newRow("narrow, light") << 360 << false;
  QTest::newRow("narrow, dark") << 360 << true;
  QTest::newRow("wide, light") << 1280 << false;
}

// Above the list, "Change Quartile", its arrow and the quartile shown lie within the window and
// apart, the quartile read whole, on a narrow window as on a wide one.
void TestMslAssessments::listQuartileChoiceWithinTheWindow() {
  QFETCH(int, width);
  QFETCH(bool, dark);
  ScreenFixture::Options options = Screen::options(QStringLiteral("MSL"));
  options.session.insert("isDarkMode", dark);
  options.windowSize = QSize(width, 760);
  ScreenFixture s(options);
  // The plain fixture has no scripted replies, so both are given here before the page opens;
  // without a quartile the choice would not be shown.
  s.backend.script(kQuartiles, ScriptedReply::json(quartiles({"Q4, 2026", "Q3, 2026"})));
  s.backend.script(kList, ScriptedReply::json(kLatest));
  s.open("/AssessmentDetailsView");
  QTRY_VERIFY(s.find("quartileMenu") && s.find("quartileMenu")->isVisible());
  s.waitForShownPage();
  QWidget* window = &s.app->window();
  QVERIFY(window->grab().save(
      picturePath(QStringLiteral("assessment-list-%1-%2.png").arg(width).arg(dark ? "dark" : "light"))));
  auto* menu = s.find<CustomDropMenu>("quartileMenu");
  auto* label = s.find<QLabel>("changeQuartileLabel");
  QVERIFY(menu && label);
  // As in the form test, both rectangles are in window coordinates and right() has to stay below
  // the window's width. The left edge is checked too, as a row too wide for the window could also
  // run out on that side.
  const QRect menuPlace(menu->mapTo(window, QPoint(0, 0)), menu->size());
  const QRect labelPlace(label->mapTo(window, QPoint(0, 0)), label->size());
  QVERIFY2(
      menuPlace.left() >= 0 && menuPlace.right() < window->width(),
      qPrintable(QStringLiteral("%1..%2 of %3").arg(menuPlace.left()).arg(menuPlace.right()).arg(width)));
  QVERIFY(labelPlace.left() >= 0 && labelPlace.right() < window->width());
  QVERIFY(!menuPlace.intersects(labelPlace));
  auto* field = menu->findChild<QLineEdit*>("dropdownField");
  QCOMPARE(field->text(), QStringLiteral("Q4, 2026"));
  QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= textRoom(field),
           qPrintable(QString::number(textRoom(field))));
  // With room to spare the choice keeps a width of 180; on a narrow window only its fit and the
  // readable text are required.
  if (width >= 1000) QCOMPARE(menu->width(), 180);
}

// Provides main() with a QApplication, which the widgets need. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMslAssessments)
#include "tst_msl_assessments.moc"
