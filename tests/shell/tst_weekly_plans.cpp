// The weekly plans: the record read strictly, the grids of a zone's, the own zone's and the team's
// plans with what each sends, the banner, the no-data picture for every failed load, and the zone
// list that leads to a zone's plans.
#include "screen_fixture.h"

#include "control/plan/plan_grid_con.h"
#include "model/class/plan_model.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "view/plan/plan_grid_page.h"

#include "platform/widgets/data_grid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
const char* kZonePlans = "/API2/plan/plantadmin.php";
const char* kTeamPlans = "/API2/plan/planteamview.php";

// The user's id is derived as id + 40, so plan 7 belongs to user 47. Keeping the two apart lets a
// test notice when one is read in place of the other.
QByteArray planRow(int id, const QString& name, const QString& date,
                   const QString& sat = QStringLiteral("Ashar")) {
  return QStringLiteral(R"({"plan_id":%1,"plan_date":"%2","sat":"%3","sun":"Jubaila","mon":"Zubair",)"
                        R"("tu":"Ashar","wed":"Abu Al-Khaseeb","thu":"Qurna","user_zone":"Basra",)"
                        R"("plan_usersid":%4,"plan_usersname":"%5"})")
      .arg(id)
      .arg(date, sat)
      .arg(id + 40)
      .arg(name)
      .toUtf8();
}

// A comma goes before each row but the first, so rows a and b give "a,b". An empty list gives
// "data":[], which is a successful reply without plans.
QByteArray rows(const QList<QByteArray>& list) {
  QByteArray joined;
  for (const QByteArray& row : list) joined += (joined.isEmpty() ? "" : ",") + row;
  return R"({"status":"success","data":[)" + joined + "]}";
}

using Fields = QList<QPair<QString, QString>>;

// A grid of weekly plans opened on `route` over the reply `reply` to `path`.
struct PlanGrid : ScreenFixture {
  // The reply is scripted before the route opens, because the load starts with the page. The wait
  // ends on any status other than loading, so failed loads get through as well and each test
  // checks the outcome itself.
  PlanGrid(const char* path, const ScriptedReply& reply, const QString& route, const QVariant& arguments = {})
      : ScreenFixture(options()) {
    backend.script(path, reply);
    // With no route only the reply is in place; zoneListOpensTheZonesPlans() relies on this.
    if (route.isEmpty()) return;  // the test walks there itself
    open(route, arguments);
    QTRY_VERIFY(view() && view()->handling()->status() != StatusRequest::loading);
  }
  static Options options() {
    Options options;
    options.session = {{"zone", "Basra"}, {"username", "Sara Ali"}};
    return options;
  }
  // Null unless a plan grid is the top page; grid(), cell() and headers() all need it to be there.
  PlanGridPage* view() { return qobject_cast<PlanGridPage*>(page()); }
  platform::DataGrid* grid() { return view()->grid(); }
  // Reads through the view's own model, so row and column count as the table shows them.
  QString cell(int row, int column) { return grid()->view()->model()->index(row, column).data().toString(); }
  QStringList headers() {
    QStringList titles;
    QAbstractItemModel* model = grid()->view()->model();
    for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    return titles;
  }
};

// The users' ids become 47 and 49, and the dates run from later to earlier, so the first row is
// not the earliest.
const QByteArray kTwoPlans =
    rows({planRow(7, "Sara Ali", "2026-12-5"), planRow(9, "Ali Jasim", "2026-11-28")});
}  // namespace

class TestWeeklyPlans : public QObject {
  Q_OBJECT
 private slots:
  void recordReadsStrictly_data();
  void recordReadsStrictly();
  void zonePlansOfTheChosenZone();
  void ownZoneAndTeamSendTheSession_data();
  void ownZoneAndTeamSendTheSession();
  void emptyListShowsAnEmptyGrid();
  void failedLoadsShowNoData_data();
  void failedLoadsShowNoData();
  void zoneListOpensTheZonesPlans();
};

// Each row names one key and the raw JSON to put there. The quotes inside the raw string matter:
// "7" with them is JSON text, while 12 without them is a number.
void TestWeeklyPlans::recordReadsStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");  // JSON; empty: the key is left out
  QTest::newRow("id as numeric text") << "plan_id"
                                      << R"("7")";
  QTest::newRow("user id as numeric text") << "plan_usersid"
                                           << R"("47")";
  QTest::newRow("id with a fraction") << "plan_id"
                                      << "7.5";
  QTest::newRow("zone null") << "user_zone"
                             << "null";
  QTest::newRow("day missing") << "wed"
                               << "";
  QTest::newRow("name as a number") << "plan_usersname"
                                    << "12";
}

// Starts from a record that reads well and spoils a single key, so the exception can only come
// from that key.
void TestWeeklyPlans::recordReadsStrictly() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  const QJsonObject good = QJsonDocument::fromJson(planRow(7, "Sara Ali", "2026-12-5")).object();
  const PlanModel plan = PlanModel::fromJson(good);
  QCOMPARE(plan.plan_id, 7);
  QCOMPARE(plan.plan_usersid, 47);
  QCOMPARE(plan.thu, QStringLiteral("Qurna"));
  // Writing the record back must give the very same object, which also covers the keys not
  // compared one by one above.
  QCOMPARE(toJsonObject(plan.toJson()), good);
  QJsonObject bad = good;
  // The value is wrapped in an array because a JSON document is parsed here from an array or
  // object, not from a bare value: 7.5 becomes [7.5], and its first element is inserted.
  if (value.isEmpty())
    bad.remove(key);
  else
    bad.insert(key, QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().first());
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PlanModel::fromJson(bad));
}

void TestWeeklyPlans::zonePlansOfTheChosenZone() {
  // The space, the slash and the Arabic letters would each show if the zone were trimmed, split or
  // re-encoded on its way to the request or the title.
  const QString zone = QStringLiteral("بغداد /الرصافة");
  PlanGrid screen(kZonePlans, ScriptedReply::json(kTwoPlans), "/plansuper", QVariantMap{{"zone", zone}});
  QCOMPARE(screen.backend.requestsTo(kZonePlans).first().fields,
           (Fields{{"dbName", "zorv"}, {"zone", zone}}));
  // Titled with the zone's name, exactly as it was chosen.
  QCOMPARE(screen.find<QLabel>("appBarTitle")->text(), zone);
  // Visibility is asked relative to the page, so the answer doesn't depend on whether the window
  // itself is on screen.
  QVERIFY(screen.view()->findChild<QWidget*>("planBanner")->isVisibleTo(screen.view()));
  QCOMPARE(screen.headers(),
           (QStringList{"Name", "Date", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday"}));
  QCOMPARE(screen.grid()->rowCount(), 2);
  QCOMPARE(screen.cell(0, 0), QStringLiteral("Sara Ali"));
  // Row 1 is the second plan of the reply; column 1 is its date and column 7 its Thursday.
  QCOMPARE(screen.cell(1, 1), QStringLiteral("2026-11-28"));
  QCOMPARE(screen.cell(1, 7), QStringLiteral("Qurna"));
  // The name column stays in place when scrolling sideways. The user's own plans have no such
  // column and freeze none.
  QCOMPARE(screen.grid()->frozenColumns(), 1);
}

// "/planadmin" asks the same address as "/plansuper", but takes the zone from the session instead
// of the route's arguments. The team's request also sends the user's id.
void TestWeeklyPlans::ownZoneAndTeamSendTheSession_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("path");
  QTest::addColumn<Fields>("fields");
  QTest::newRow("own zone") << "/planadmin" << kZonePlans << Fields{{"dbName", "zorv"}, {"zone", "Basra"}};
  QTest::newRow("team") << "/planteamview" << kTeamPlans
                        << Fields{{"dbName", "zorv"}, {"usersid", "17"}, {"zone", "Basra"}};
}

void TestWeeklyPlans::ownZoneAndTeamSendTheSession() {
  QFETCH(QString, route);
  QFETCH(QString, path);
  QFETCH(Fields, fields);
  // The temporary byte array lives until the constructor has returned, and the path is used only
  // inside it.
  PlanGrid screen(path.toUtf8().constData(), ScriptedReply::json(kTwoPlans), route);
  QCOMPARE(screen.backend.requestsTo(path).first().fields, fields);
  QVERIFY(screen.view()->handling()->status() == StatusRequest::success);
  QCOMPARE(screen.grid()->rowCount(), 2);
}

// No plans is not a failure: the status is success and the handling widget shows its child, the
// grid, with zero rows.
void TestWeeklyPlans::emptyListShowsAnEmptyGrid() {
  PlanGrid screen(kZonePlans, ScriptedReply::json(rows({})), "/planadmin");
  QVERIFY(screen.view()->handling()->status() == StatusRequest::success);
  QCOMPARE(screen.view()->handling()->currentWidget(), screen.view()->handling()->child());
  QCOMPARE(screen.grid()->rowCount(), 0);
}

// The HTTP 500 reply has a body that would pass on its own, so the status code alone must fail it,
// and it is the one case with a snackbar. In the last case a good row precedes a bad one: a single
// unreadable row fails the whole load instead of being dropped.
void TestWeeklyPlans::failedLoadsShowNoData_data() {
  QTest::addColumn<ScriptedReply>("reply");
  QTest::addColumn<bool>("snackbar");  // "Some wrong happening"
  QTest::newRow("status fail") << ScriptedReply::json(R"({"status":"fail","data":[]})") << false;
  QTest::newRow("HTTP 500") << ScriptedReply::json(R"({"status":"success","data":[]})", 500) << true;
  QTest::newRow("not JSON") << ScriptedReply::json("<html>") << false;
  QTest::newRow("a row that does not read")
      << ScriptedReply::json(rows({planRow(7, "Sara Ali", "2026-12-5"), R"({"plan_id":"9"})"})) << false;
}

void TestWeeklyPlans::failedLoadsShowNoData() {
  QFETCH(ScriptedReply, reply);
  QFETCH(bool, snackbar);
  PlanGrid screen(kTeamPlans, reply, "/planteamview");
  QVERIFY(screen.view()->handling()->status() == StatusRequest::fail);
  // Something other than the grid must be showing, the opposite of the check for an empty list.
  QVERIFY(screen.view()->handling()->currentWidget() != screen.view()->handling()->child());
  // Compared with the expected flag, so an unwanted snackbar fails the test just as a missing one
  // does.
  QCOMPARE(screen.probe->shownSnackbarMessages().contains("Some wrong happening"), snackbar);
}

void TestWeeklyPlans::zoneListOpensTheZonesPlans() {
  // The plans' reply is scripted up front, since the tap below leads straight to that request.
  PlanGrid screen(kZonePlans, ScriptedReply::json(kTwoPlans), QString());
  screen.backend.script("/API2/report/dailyreportbyzonesuper.php",
                        ScriptedReply::json(R"({"status":"success","data":[{"report_zone":"Basra"},)"
                                            R"({"report_zone":"Maysan"}]})"));
  screen.open("/PlanByZoneView");
  QTRY_VERIFY(screen.find<SurveyDesignList>("surveyDesignList"));
  auto* list = screen.find<SurveyDesignList>("surveyDesignList");
  QTRY_COMPARE(list->count(), 2);
  QCOMPARE(screen.find<QLabel>("appBarTitle")->text(), QStringLiteral("Plan"));
  // Rows count from zero, so this taps Maysan. The session's zone is Basra, which makes a page
  // that used the session instead of the tapped row fail.
  list->tapRow(1);
  QTRY_COMPARE(screen.router().stackNames().last(), QStringLiteral("/plansuper"));
  // A count of exactly one also shows that the zone list itself asked for no plans.
  QTRY_COMPARE(screen.backend.count(kZonePlans), 1);
  QCOMPARE(screen.backend.requestsTo(kZonePlans).first().field("zone"), QStringLiteral("Maysan"));
  QTRY_COMPARE(screen.find<QLabel>("appBarTitle")->text(), QStringLiteral("Maysan"));
}

QTEST_MAIN(TestWeeklyPlans)
#include "tst_weekly_plans.moc"
