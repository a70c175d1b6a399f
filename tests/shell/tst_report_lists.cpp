// The zone and user lists that lead to the report database and to the visit statistics: their
// titles, the zone they ask for, what a tap opens, and where the back gesture goes.
#include "release_hold.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/report/databaseadmincon.h"
#include "model/design/survey_design_list.h"

#include "platform/state/router.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace testing_support;

namespace {
const char* kUsers = "/API2/report/dailyreportbynameadmin.php";
const char* kZones = "/API2/report/dailyreportbyzonesuper.php";

const QByteArray kUserRows =
    R"({"status":"success","data":[{"report_usersname":"حسن علي","users_id":42,"last_date":"2026-12-03"},)"
    R"({"report_usersname":"Sara Ali","users_id":17,"last_date":"2026-12-01"}]})";
const QByteArray kZoneRows =
    R"({"status":"success","data":[{"report_zone":"البصرة"},{"report_zone":"Maysan"},{"report_zone":"Maysan"}]})";

// A leader of Basra signed in, with the lists' replies scripted.
struct Lists : ScreenFixture {
  explicit Lists(const QByteArray& zones = kZoneRows) : ScreenFixture(options()) {
    backend.script(kUsers, ScriptedReply::json(kUserRows));
    backend.script(kZones, ScriptedReply::json(zones));
  }
  static Options options() {
    Options options;
    options.session = {{"rule", "1"}, {"zone", "البصرة"}};
    options.pages = {"/DatabaseDetailsView", "/AnalysisDetailsView"};
    return options;
  }
  // Opens `route` on top of the home screen and waits for its list to load.
  SurveyDesignList* show(const QString& route, const QVariant& arguments = {}) {
    open(route, arguments);
    if (!QTest::qWaitFor([&] { return router().stackNames().last() == route && list(); })) return nullptr;
    return list();
  }
  SurveyDesignList* list() { return find<SurveyDesignList>(QStringLiteral("surveyDesignList")); }
  QString title() {
    auto* label = find<QLabel>(QStringLiteral("appBarTitle"));
    return label ? label->text() : QString();
  }
  QStringList labels() {
    QStringList shown;
    for (int row = 0; list() && row < list()->count(); ++row) shown << list()->labelAt(row);
    return shown;
  }
};
}  // namespace

class TestReportLists : public QObject {
  Q_OBJECT
 private slots:
  void userLists_data();
  void userLists();
  void userListOfAGivenZone();
  void zoneLists_data();
  void zoneLists();
  void emptyZoneList();
  void leavingAZoneOfManyUsers();
};

void TestReportLists::userLists_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("opens");
  QTest::newRow("report database") << "/DatabaseByNameView"
                                   << "Daily Report"
                                   << "/DatabaseDetailsView";
  QTest::newRow("visit statistics") << "/AnalysisByName"
                                    << "Data Analysis"
                                    << "/AnalysisDetailsView";
}

void TestReportLists::userLists() {
  QFETCH(QString, route);
  QFETCH(QString, title);
  QFETCH(QString, opens);
  Lists lists;
  SurveyDesignList* list = lists.show(route);
  QVERIFY(list);
  // Without arguments, the users of the leader's own zone.
  QTRY_COMPARE(lists.labels(), (QStringList{"حسن علي", "Sara Ali"}));
  QCOMPARE(lists.title(), title);
  QTRY_COMPARE(lists.backend.count(kUsers), 1);
  QCOMPARE(lists.backend.requestsTo(kUsers).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"zone", "البصرة"}}));

  list->tapRow(0);
  QTRY_COMPARE(lists.opened.size(), 1);
  QCOMPARE(lists.opened.last().first, opens);
  QCOMPARE(lists.opened.last().second.toMap(), (QVariantMap{{"id", "42"}, {"name", "حسن علي"}}));

  // Back from the user's page, and the back gesture on the list returns to the page below.
  lists.router().back();
  QTRY_COMPARE(lists.router().stackNames().last(), route);
  lists.router().backGesture();
  QTRY_COMPARE(lists.router().stackNames(), QStringList{"/home"});
}

void TestReportLists::userListOfAGivenZone() {
  Lists lists;
  QVERIFY(lists.show("/DatabaseByNameView", QVariantMap{{"zone", "Maysan"}}));
  QTRY_COMPARE(lists.labels().size(), 2);
  QCOMPARE(lists.title(), QStringLiteral("Maysan"));
  QTRY_COMPARE(lists.backend.count(kUsers), 1);
  QCOMPARE(lists.backend.requestsTo(kUsers).first().field("zone"), QStringLiteral("Maysan"));
}

void TestReportLists::zoneLists_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("opens");
  QTest::newRow("report database") << "/DatabaseByZoneView"
                                   << "Database"
                                   << "/DatabaseByNameView";
  QTest::newRow("visit statistics") << "/AnalysisByZoneView"
                                    << "Analysis By Zone"
                                    << "/AnalysisByName";
}

void TestReportLists::zoneLists() {
  QFETCH(QString, route);
  QFETCH(QString, title);
  QFETCH(QString, opens);
  Lists lists;
  SurveyDesignList* list = lists.show(route);
  QVERIFY(list);
  // Every row as the backend sends it, a zone that comes twice listed twice.
  QTRY_COMPARE(lists.labels(), (QStringList{"البصرة", "Maysan", "Maysan"}));
  QCOMPARE(lists.title(), title);
  QTRY_COMPARE(lists.backend.count(kZones), 1);
  QCOMPARE(lists.backend.requestsTo(kZones).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}}));

  // A zone opens its users, titled with the zone.
  list->tapRow(1);
  QTRY_COMPARE(lists.router().stackNames().last(), opens);
  QTRY_COMPARE(lists.title(), QStringLiteral("Maysan"));
  QTRY_COMPARE(lists.backend.count(kUsers), 1);
  QCOMPARE(lists.backend.requestsTo(kUsers).last().field("zone"), QStringLiteral("Maysan"));
  lists.router().backGesture();
  QTRY_COMPARE(lists.router().stackNames().last(), route);

  // The back gesture on the zone list goes home, with nothing below.
  lists.router().backGesture();
  QTRY_COMPARE(lists.router().stackNames(), QStringList{"/home"});
}

void TestReportLists::emptyZoneList() {
  Lists lists(R"({"status":"success","data":[]})");
  SurveyDesignList* list = lists.show("/DatabaseByZoneView");
  QVERIFY(list);
  QVERIFY(waitForQuietNetwork(lists.host()));
  QCOMPARE(list->count(), 0);
  QCOMPARE(lists.title(), QStringLiteral("Database"));
}

// 30,000 users of a zone, all of them listed: going back leaves them (the
// controller's and the page's hold on them) to a worker to free, not to the turns that leave the page.
void TestReportLists::leavingAZoneOfManyUsers() {
  constexpr int kCount = 30000;
  QJsonArray rows;
  for (int id = 1; id <= kCount; ++id)
    rows.append(QJsonObject{{"report_usersname", QStringLiteral("زميل %1").arg(id)},
                            {"users_id", id},
                            {"last_date", "2026-12-03"}});
  Lists lists;
  lists.backend.script(
      kUsers,
      ScriptedReply::json(QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson()));
  rows = QJsonArray();
  SurveyDesignList* list = lists.show("/DatabaseByNameView");
  QVERIFY(list);
  QTRY_COMPARE_WITH_TIMEOUT(list->count(), kCount, 60000);
  QCOMPARE(list->labelAt(kCount - 1), QStringLiteral("زميل %1").arg(kCount));
  const QPointer<DatabaseAdminCon> users = lists.controller<DatabaseAdminCon>();
  const QPointer<QWidget> page = lists.page();
  QVERIFY(users && page);
  // Each user holds well over 100 bytes of its own: the freeing is told by megabytes. The pictures
  // of the rows drawn so far (a few hundred kilobytes each, for as many rows as have shown) go with
  // the list on this thread and do not grow with it: they are let go first, and the rows drawn while
  // the page goes are made and freed inside what is measured.
  list->forgetRows();
  checkLeftToWorker([&lists] { lists.router().backGesture(); }, [&users, &page] { return !users && !page; },
                    qint64(kCount) * 100);
}

QTEST_MAIN(TestReportLists)
#include "tst_report_lists.moc"
