// The user's own weekly plans and their forms: Edit and Delete act on the plan shown in the row
// after sorting, the delete question, the new plan's required fields and what each form sends.
#include "picture_checks.h"
#include "screen_fixture.h"
#include "settle.h"

#include "control/plan/plan_form_con.h"
#include "control/plan/plan_user_view_con.h"
#include "model/design/row_popup_menu.h"
#include "model/theme/app_colors.h"
#include "view/plan/plan_user_view.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
const char* kOwn = "/API2/plan/planuserview.php";
const char* kInsert = "/API2/plan/planinsert.php";
const char* kEdit = "/API2/plan/planedit.php";
const char* kDelete = "/API2/plan/plandelete.php";

using Fields = QList<QPair<QString, QString>>;

// Only the id, the date and Saturday vary between rows. The first arg() fills %1 with the id, and
// the two-argument call then fills %2 and %3 together. The fixed letters "b" to "f" let a test see
// that an untouched day comes back in its own field.
QByteArray planRow(int id, const char* date, const char* sat) {
  return QStringLiteral(R"({"plan_id":%1,"plan_date":"%2","sat":"%3","sun":"b","mon":"c","tu":"d","wed":"e",)"
                        R"("thu":"f","user_zone":"Basra","plan_usersid":17,"plan_usersname":"Sara Ali"})")
      .arg(id)
      .arg(QString::fromUtf8(date), QString::fromUtf8(sat))
      .toUtf8();
}

// The reply's order is the reverse of the order by Saturday: Zubair (id 4) comes first, Ashar (id
// 8) second. After sorting, the top row must therefore yield id 8, and code that used the visible
// row number as an index into the reply would yield 4.
const QByteArray kPlans = R"({"status":"success","data":[)" + planRow(4, "2026-12-5", "Zubair") + "," +
                          planRow(8, "2026-11-28", "Ashar") + "]}";

// The own plans page, already loaded. The reply is scripted before the page opens, because opening
// it sends the request. Waiting for both rows means that one load has been counted when a test
// begins, so a later count of 2 for kOwn proves a reload.
struct OwnPlans : ScreenFixture {
  OwnPlans() : ScreenFixture(options()) {
    backend.script(kOwn, ScriptedReply::json(kPlans));
    open("/planuserview");
    QTRY_VERIFY(view() && view()->grid()->rowCount() == 2);
  }
  // The new plan form is expected to send both values, as "zone" and "usersname".
  static Options options() {
    Options options;
    options.session = {{"zone", "Basra"}, {"username", "Sara Ali"}};
    return options;
  }
  // Null while another page is on top, so tests use it only while the list is showing.
  PlanUserView* view() { return qobject_cast<PlanUserView*>(page()); }
  // The top page under any dialog.
  QString topPage() {
    // With a stack of "/plan" and an entry starting "dialog:", the loop drops the dialog and
    // "/plan" is returned. A notice that is still open thus doesn't disturb a check of the current
    // page.
    QStringList names = router().stackNames();
    while (!names.isEmpty() && names.last().startsWith(QLatin1String("dialog:"))) names.removeLast();
    // For an empty list the index is -1, and value() then gives an empty string instead of
    // asserting.
    return names.value(names.size() - 1);
  }
  // Sorts by Saturday (Ashar first, the second plan of the reply) and opens the first row's menu.
  void menuOnFirstSortedRow() {
    // Column 0 is the date, so Saturday is column 1.
    view()->grid()->sortByColumn(1, Qt::AscendingOrder);
    // The cell is read before the click, so a sort that had no effect fails here and not later as
    // a wrong plan id. visualRect() is in viewport coordinates, which is why the click goes to the
    // viewport and not to the table.
    QTableView* table = view()->grid()->view();
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Ashar"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    QTRY_VERIFY(view()->rowMenu());
  }
};
}  // namespace

// Qt Test runs each private slot as a test, and newPlanSendsTheWeek_data() supplies the rows for
// the slot it is named after. Every test builds its own OwnPlans, so scripted replies, request
// counts and notices start afresh.
class TestWeeklyPlanForms : public QObject {
  Q_OBJECT
 private slots:
  void ownPlansLoadByUser();
  void editActsOnTheSortedRow();
  void deleteActsOnTheSortedRow();
  void deleteAnsweredNoDeletesNothing();
  void newPlanRequiresEveryField();
  void newPlanSendsTheWeek_data();
  void newPlanSendsTheWeek();
  void editSendsEvenEmptyFields();
};

void TestWeeklyPlanForms::ownPlansLoadByUser() {
  OwnPlans plans;
  // Fields is a list of pairs, so the comparison covers the order of the fields and any extra one,
  // not just their values.
  QCOMPARE(plans.backend.requestsTo(kOwn).first().fields, (Fields{{"dbName", "zorv"}, {"usersid", "17"}}));
  QAbstractItemModel* model = plans.view()->grid()->view()->model();
  QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
  QCOMPARE(plans.view()->grid()->frozenColumns(), 0);
}

// Follows plan 8 from the sorted row through the menu and the form into the request, then back to
// the reloaded list.
void TestWeeklyPlanForms::editActsOnTheSortedRow() {
  OwnPlans plans;
  plans.backend.script(kEdit, ScriptedReply::json(R"({"status":"success"})"));
  plans.menuOnFirstSortedRow();
  // Edit's icon in the accent, Delete's in red, whichever entry holds the focus.
  const QList<QPushButton*> entries = plans.view()->rowMenu()->entries();
  QCOMPARE(entries.size(), 2);
  // Both icons are brought to one pixel format before their colours are looked for.
  const QImage editIcon = entries[0]->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage remove = entries[1]->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
  QVERIFY(holdsColor(editIcon, editIcon.rect(), AppColors::accent(), 8));
  // Finding the accent would not rule out black parts in the same icon, so black is checked
  // separately.
  QVERIFY(!holdsColor(editIcon, editIcon.rect(), Qt::black, 40));
  QVERIFY(holdsColor(remove, remove.rect(), AppColors::destructiveRed(), 8));
  // Entries are chosen by their value, not their position: "1" leads to the edit form, "2" to the
  // delete question.
  plans.view()->rowMenu()->choose(QStringLiteral("1"));
  QTRY_COMPARE(plans.router().stackNames().last(), QStringLiteral("/planedit"));
  auto* edit = plans.controller<PlanEditCon>();
  QVERIFY(edit);
  // The form must hold the second plan of the reply. A 4 here would mean that the sort had been
  // ignored.
  QCOMPARE(edit->planId, QStringLiteral("8"));
  QCOMPARE(edit->date.text(), QStringLiteral("2026-11-28"));
  QCOMPARE(edit->sat.text(), QStringLiteral("Ashar"));
  // Only Saturday is changed. The date and the other days must go back as they were loaded, which
  // shows that the form was filled from the whole row.
  edit->sat.setText(QStringLiteral("Jubaila"));
  // The update is only started here. The wait on the request count tells when it has reached the
  // backend.
  platform::spawn("updating", edit->updatePlan());
  QTRY_COMPARE(plans.backend.count(kEdit), 1);
  QCOMPARE(plans.backend.requestsTo(kEdit).first().fields, (Fields{{"dbName", "zorv"},
                                                                   {"date", "2026-11-28"},
                                                                   {"sat", "Jubaila"},
                                                                   {"sun", "b"},
                                                                   {"mon", "c"},
                                                                   {"tu", "d"},
                                                                   {"wed", "e"},
                                                                   {"thu", "f"},
                                                                   {"usersid", "17"},
                                                                   {"usersname", "Sara Ali"},
                                                                   {"planid", "8"}}));
  // Done: back on the list, which reloads.
  QTRY_COMPARE(plans.topPage(), QStringLiteral("/planuserview"));
  // The first load came from the fixture, the second from returning to the list.
  QTRY_COMPARE(plans.backend.count(kOwn), 2);
  QTRY_VERIFY(!plans.probe->told().isEmpty() &&
              plans.probe->told().last().title == QStringLiteral("The information is updated"));
}

void TestWeeklyPlanForms::deleteActsOnTheSortedRow() {
  OwnPlans plans;
  plans.backend.script(kDelete, ScriptedReply::json(R"({"status":"success"})"));
  // The answer is queued before the question appears. Index 0 picks "Yes" from the answers checked
  // below.
  plans.app->host().feedback().answerNext(0);
  plans.menuOnFirstSortedRow();
  plans.view()->rowMenu()->choose(QStringLiteral("2"));
  QTRY_COMPARE(plans.backend.count(kDelete), 1);
  // The question is the first notice and the outcome the last, hence first() here and last() at
  // the end.
  const platform::Notice& question = plans.probe->told().first();
  QCOMPARE(question.title, QStringLiteral("Attention !!"));
  QCOMPARE(question.text, QStringLiteral("Are you sure to delete?"));
  QCOMPARE(question.answers, (QStringList{"Yes", "No"}));
  // The plan is named by id alone, again 8 for the sorted top row.
  QCOMPARE(plans.backend.requestsTo(kDelete).first().fields, (Fields{{"dbName", "zorv"}, {"planid", "8"}}));
  QTRY_COMPARE(plans.backend.count(kOwn), 2);
  QTRY_VERIFY(!plans.probe->told().isEmpty() &&
              plans.probe->told().last().text == QStringLiteral("The selection has been deleted"));
}

void TestWeeklyPlanForms::deleteAnsweredNoDeletesNothing() {
  OwnPlans plans;
  // Index 1 is "No".
  plans.app->host().feedback().answerNext(1);
  plans.menuOnFirstSortedRow();
  plans.view()->rowMenu()->choose(QStringLiteral("2"));
  QTRY_VERIFY(!plans.probe->told().isEmpty());
  // A count of zero means little while a request could still be on its way, so the network must
  // fall quiet before the deletes are counted.
  QVERIFY(waitForQuietNetwork(plans.host()));
  QCOMPARE(plans.backend.count(kDelete), 0);
}

// With the date filled and all six days left empty, the form must refuse by itself. The title is
// the same one a refusing backend leads to in newPlanSendsTheWeek(), so the zero insert count is
// what shows that nothing was sent.
void TestWeeklyPlanForms::newPlanRequiresEveryField() {
  OwnPlans plans;
  plans.open("/plan");
  QTRY_VERIFY(plans.controller<PlanCon>());
  PlanCon* form = plans.controller<PlanCon>();
  form->date.setText("2026-12-12");
  platform::spawn("adding", form->addPlan());
  QTRY_VERIFY(!plans.probe->told().isEmpty());
  QCOMPARE(plans.probe->told().last().title, QStringLiteral("I think you forget some requirment"));
  QCOMPARE(plans.probe->told().last().tone, QStringLiteral("warning"));
  QCOMPARE(plans.backend.count(kInsert), 0);
}

// Each row pairs the backend's status with the title to be told and whether the form closes.
void TestWeeklyPlanForms::newPlanSendsTheWeek_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("told");
  QTest::addColumn<bool>("closes");
  QTest::newRow("taken") << "success"
                         << "The information is accomplished" << true;
  QTest::newRow("refused") << "fail"
                           << "I think you forget some requirment" << false;
}

void TestWeeklyPlanForms::newPlanSendsTheWeek() {
  QFETCH(QString, status);
  QFETCH(QString, told);
  QFETCH(bool, closes);
  OwnPlans plans;
  plans.backend.script(kInsert, ScriptedReply::json(R"({"status":")" + status.toUtf8() + R"("})"));
  // Goes through the list's own button, where newPlanRequiresEveryField() opens the route
  // directly.
  QTest::mouseClick(plans.find<QWidget>("addNewPlan"), Qt::LeftButton);
  QTRY_VERIFY(plans.controller<PlanCon>());
  PlanCon* form = plans.controller<PlanCon>();
  // Each day has a different text, so two swapped fields would show. Thursday is in Arabic to
  // check that text beyond ASCII arrives unchanged.
  const std::pair<TextController*, const char*> texts[] = {
      {&form->date, "2026-12-12"},   {&form->sat, "Ashar"}, {&form->sun, "Jubaila"},
      {&form->mon, "Zubair"},        {&form->tu, "Qurna"},  {&form->wed, "Faw"},
      {&form->thu, "البصرة القديمة"}};
  for (const auto& [field, text] : texts) field->setText(QString::fromUtf8(text));
  platform::spawn("adding", form->addPlan());
  QTRY_COMPARE(plans.backend.count(kInsert), 1);
  // Unlike an edit, a new plan carries the zone and has no "planid".
  QCOMPARE(plans.backend.requestsTo(kInsert).first().fields, (Fields{{"dbName", "zorv"},
                                                                     {"date", "2026-12-12"},
                                                                     {"sat", "Ashar"},
                                                                     {"sun", "Jubaila"},
                                                                     {"mon", "Zubair"},
                                                                     {"tu", "Qurna"},
                                                                     {"wed", "Faw"},
                                                                     {"thu", "البصرة القديمة"},
                                                                     {"zone", "Basra"},
                                                                     {"usersid", "17"},
                                                                     {"usersname", "Sara Ali"}}));
  QTRY_VERIFY(!plans.probe->told().isEmpty() && plans.probe->told().last().title == told);
  // A refused plan keeps its form open; only an accepted one returns to the list and causes the
  // second load.
  QCOMPARE(plans.topPage(), closes ? QStringLiteral("/planuserview") : QStringLiteral("/plan"));
  if (closes) QTRY_COMPARE(plans.backend.count(kOwn), 2);
}

// The route gets nothing but an id, so the form's date is empty. Unlike the new plan form,
// updatePlan() sends it all the same and leaves the refusal to the backend.
void TestWeeklyPlanForms::editSendsEvenEmptyFields() {
  OwnPlans plans;
  plans.backend.script(kEdit, ScriptedReply::json(R"({"status":"fail"})"));
  plans.open("/planedit", QVariantMap{{"planid", "4"}});
  QTRY_VERIFY(plans.controller<PlanEditCon>());
  platform::spawn("updating", plans.controller<PlanEditCon>()->updatePlan());
  QTRY_COMPARE(plans.backend.count(kEdit), 1);
  const Fields sent = plans.backend.requestsTo(kEdit).first().fields;
  // Index 1 is the date, since "dbName" comes first.
  QCOMPARE(sent.at(1), (QPair<QString, QString>{"date", ""}));
  QCOMPARE(sent.last(), (QPair<QString, QString>{"planid", "4"}));
  // The backend alone decides: here it refused.
  QTRY_VERIFY(!plans.probe->told().isEmpty() &&
              plans.probe->told().last().title == QStringLiteral("I think you forget some requirment"));
}

QTEST_MAIN(TestWeeklyPlanForms)
#include "tst_weekly_plan_forms.moc"
