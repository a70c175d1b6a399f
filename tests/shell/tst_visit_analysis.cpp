// The doctor visit analysis and the visit statistics on screen: what is asked for, the summary
// cards' texts, the charts, the empty and failed loads, and the date range with its reload.
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/chart/analysis_details_con.h"
#include "platform/widgets/calendar_picker.h"

#include "platform/feedback/feedback.h"
#include "platform/state/router.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {
const char* kDoctor = "/API2/survey/dr_analysis.php";
const char* kStatistics = "/API2/report/new_med_rep_chart.php";

// Builds one visit as the backend's JSON. The id fills %1, then the four texts fill %2 to %5 in
// one pass, so a percent sign in one of them is not replaced by the next. The date fills both the
// timestamp and the field date, which therefore name the same day.
QByteArray report(int id, const char* fieldDate, const char* user, const char* items, const char* note = "") {
  return QStringLiteral(
             R"({"report_id":%1,"dr_id":7,"report_timestamp":"%2 10:00:00","report_fieldate":"%2",)"
             R"("report_drname":"Dr. Hassan","report_class":"A","report_speciality":"Cardiology",)"
             R"("report_region":"Ashar","report_zone":"Basra","report_sequence":"1 times",)"
             R"("report_items":"%4","report_responses":"Positive","report_note":"%5",)"
             R"("users_id":17,"report_usersname":"%3"})")
      .arg(id)
      .arg(QString::fromUtf8(fieldDate), QString::fromUtf8(user), QString::fromUtf8(items),
           QString::fromUtf8(note))
      .toUtf8();
}

QByteArray rows(const QList<QByteArray>& list) {
  QByteArray joined;
  for (const QByteArray& row : list) joined += (joined.isEmpty() ? "" : ",") + row;
  return R"({"status":"success","data":[)" + joined + "]}";
}

// Reports on three days: 2 on the 1st, 5 on the 2nd, 5 on the 3rd of December.
QByteArray twoFiveFive() {
  // The ids run on from day to day, 1 to 12, so no two reports share one. The counts 2, 5 and 5
  // give the later tests a single lowest day and a tie for the highest.
  QList<QByteArray> list;
  int id = 1;
  const QList<std::pair<const char*, int>> days{{"2026-12-01", 2}, {"2026-12-02", 5}, {"2026-12-03", 5}};
  for (const auto& [day, count] : days)
    for (int i = 0; i < count; ++i) list << report(id++, day, "Sara Ali", "Zorvex, Cardiomax");
  return rows(list);
}

// The constructor opens no page, so a test can first script the replies or take the backend
// offline, and then choose which of the two pages to open.
struct Analysis : ScreenFixture {
  Analysis() : ScreenFixture(options()) {}
  static Options options() {
    Options options;
    options.session = {{"rule", "0"}};
    return options;
  }
  // Collects the texts of the page's labels with this object name; a null name takes in every
  // label. Without a page the list is empty, so the waiting checks can poll it while the page is
  // still being built.
  QStringList texts(const QString& name) {
    QStringList shown;
    if (page())
      for (const QLabel* label : page()->findChildren<QLabel*>(name)) shown << label->text();
    return shown;
  }
  QString title() {
    const QStringList shown = texts(QStringLiteral("appBarTitle"));
    // value(0) gives an empty text where there is no title yet, while first() would need one to be
    // there.
    return shown.value(0);
  }
  AnalysisDetailsCon* statistics() { return controller<AnalysisDetailsCon>(); }
  // Opens the statistics on `reply` and waits for them to show.
  void openStatistics(const QByteArray& reply, const QVariant& arguments = {}) {
    backend.script(kStatistics, ScriptedReply::json(reply));
    open("/AnalysisDetailsView", arguments);
    // The controller may not exist on the first polls, hence the null check. Only success ends the
    // wait, so a load that is meant to fail has to use open() directly.
    QVERIFY(QTest::qWaitFor(
        [&] { return statistics() && statistics()->statusRequest == StatusRequest::success; }));
  }
  QStringList card() { return texts(QStringLiteral("genrealInfoText")); }
};
}  // namespace

// The slots run in the order declared, and each builds its own Analysis, so a date range or a
// stopped backend does not reach the next test.
class TestVisitAnalysis : public QObject {
  Q_OBJECT
 private slots:
  void doctorAnalysisShowsTheVisits();
  void doctorWithoutVisits_data();
  void doctorWithoutVisits();
  void offlineAnalysesTellAndWait();
  void ownStatistics();
  void statisticsCard();
  void emptyRangeReadsAsTheArithmeticGivesIt();
  void sameDayRange();
  void rangeConfirmedBeforeTheReloadHolds();
  void rangeButtonDropsTheRangeAndReloads();
};

// Three visits on three dates, one by a user with an Arabic name and the last with no items, so an
// empty item list must not stop the summary from showing.
void TestVisitAnalysis::doctorAnalysisShowsTheVisits() {
  Analysis a;
  a.backend.script(kDoctor,
                   ScriptedReply::json(rows({report(1, "2026-11-02", "Sara Ali", "Zorvex", "First note"),
                                             report(2, "2026-11-20", "حسن علي", "Zorvex, Cardiomax"),
                                             report(3, "2026-12-01", "Sara Ali", "", "Latest note")})));
  a.open("/DrAnalysisView", QVariantMap{{"drid", "7"}, {"name", "Dr. Hassan"}});
  QTRY_VERIFY(a.page() && a.page()->findChild<QWidget*>("drAnalysisSummary"));
  QCOMPARE(a.backend.requestsTo(kDoctor).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"drid", "7"}}));
  QCOMPARE(a.title(), QStringLiteral("Dr. Hassan"));
  // A label may hold several lines. Joining the texts and splitting them again at the line breaks
  // lets contains() compare whole lines, wherever they stand.
  const QStringList shown = a.texts(QString()).join('\n').split('\n');
  // "Last note" is the latest visit's note.
  for (const char* text : {"Summary Informations", "3 times", "Latest note", "2026-11-02 by Sara Ali",
                           "2026-12-01 by Sara Ali", "Med. Rep. Summary", "Items Summary"})
    QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
  QCOMPARE(a.page()->findChildren<QWidget*>("chartDesign").size(), 3);
}

// An empty list, a refusal and a server error with a body that is not JSON must all end in the
// same message on the page.
void TestVisitAnalysis::doctorWithoutVisits_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<int>("status");
  QTest::newRow("no rows") << QByteArray(R"({"status":"success","data":[]})") << 200;
  QTest::newRow("refused") << QByteArray(R"({"status":"fail"})") << 200;
  QTest::newRow("server error") << QByteArray("oops") << 500;
}

void TestVisitAnalysis::doctorWithoutVisits() {
  QFETCH(QByteArray, reply);
  QFETCH(int, status);
  Analysis a;
  a.backend.script(kDoctor, ScriptedReply::json(reply, status));
  a.open("/DrAnalysisView", QVariantMap{{"drid", "7"}, {"name", "Dr. Hassan"}});
  QTRY_COMPARE(a.texts("drAnalysisEmpty"), QStringList{"The doctor has not visited yet."});
}

// Out of reach: "No Internet", then the doctor page says there were no visits, and the statistics
// keep waiting until the page is opened again.
void TestVisitAnalysis::offlineAnalysesTellAndWait() {
  Analysis a;
  // The backend stops before the page is opened, so the very first request already fails to get
  // through.
  a.backend.stopListening();
  a.open("/DrAnalysisView", QVariantMap{{"drid", "7"}, {"name", "Dr. Hassan"}});
  QTRY_COMPARE(a.texts("drAnalysisEmpty"), QStringList{"The doctor has not visited yet."});
  QCOMPARE(a.probe->told().last().title, QStringLiteral("No Internet"));

  a.router().back();
  // Both pages tell the same title, so looking at the last message would be satisfied by the first
  // page's. The count is noted after going back, and one more message must come.
  const qsizetype told = a.probe->told().size();
  a.open("/AnalysisDetailsView");
  QTRY_COMPARE(a.probe->told().size(), told + 1);
  QCOMPARE(a.probe->told().last().title, QStringLiteral("No Internet"));
  // The status is read once the network is quiet, so that loading means the page stays there and
  // is not just on its way to another state.
  QVERIFY(waitForQuietNetwork(a.host()));
  QVERIFY(a.statistics()->statusRequest == StatusRequest::loading);
}

void TestVisitAnalysis::ownStatistics() {
  Analysis a;
  a.openStatistics(twoFiveFive());
  // Without arguments the statistics are asked for the signed-in user, 17. statisticsCard passes
  // an id and a name, which take over in the request and in the title.
  QCOMPARE(a.backend.requestsTo(kStatistics).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"id", "17"}}));
  QTRY_COMPARE(a.title(), QStringLiteral("Data Analysis"));
  QCOMPARE(a.page()->findChildren<QWidget*>("chartDesign").size(), 6);
  QTRY_COMPARE(a.page()->findChildren<QWidget*>("countList").size(), 6);
  QVERIFY(a.texts("sixMonthsNote").contains("Note / This data depending at last 6 months only"));
}

void TestVisitAnalysis::statisticsCard() {
  Analysis a;
  a.openStatistics(twoFiveFive(), QVariantMap{{"id", "4"}, {"name", "Ali Jasim"}});
  QCOMPARE(a.backend.requestsTo(kStatistics).first().field("id"), QStringLiteral("4"));
  // Twelve calls on three days average 12 / 3 = 4.00. The highest count, 5, falls on two days, so
  // both dates are listed; the lowest, 2, falls on the 1st alone.
  QTRY_COMPARE(a.card(), (QStringList{"Total Days :  3", "Total calls :  12", "The average:  4.00",
                                      "The Maximum call : 5.0", "The Minimum call : 2.0",
                                      "The Maximum call at :  2026-12-02 , 2026-12-03",
                                      "The Minimum call at :  2026-12-01"}));
  QCOMPARE(a.title(), QStringLiteral("Ali Jasim"));
}

// November holds none of the reports. The average is then 0 / 0, which is NaN, and the maximum and
// minimum of nothing read as minus and plus infinity with no dates. The card shows them as they
// are, and the button still counts as filtered.
void TestVisitAnalysis::emptyRangeReadsAsTheArithmeticGivesIt() {
  Analysis a;
  a.openStatistics(twoFiveFive());
  a.statistics()->startDate = QStringLiteral("2026-11-01");
  a.statistics()->endDate = QStringLiteral("2026-11-30");
  // filterData finishes later, so it is awaited before the card and the items are read.
  await(a.statistics()->filterData());
  QTRY_COMPARE(a.card(), (QStringList{"Total Days :  0", "Total calls :  0", "The average:  NaN",
                                      "The Maximum call : -Infinity", "The Minimum call : Infinity",
                                      "The Maximum call at :  ", "The Minimum call at :  "}));
  QVERIFY(a.statistics()->getItems().isEmpty());
  QVERIFY(a.page()->findChild<QToolButton*>("rangeButton")->property("filtered").toBool());
}

// Both ends belong to the range: from the 2nd to the 2nd keeps that day's 5 reports and counts one
// day.
void TestVisitAnalysis::sameDayRange() {
  Analysis a;
  a.openStatistics(twoFiveFive());
  a.statistics()->startDate = QStringLiteral("2026-12-02");
  a.statistics()->endDate = QStringLiteral("2026-12-02");
  await(a.statistics()->filterData());
  QCOMPARE(a.statistics()->calculateTotalCall(), 5);
  QTRY_COMPARE(a.card().value(0), QStringLiteral("Total Days :  1"));
  // A range with an end missing changes nothing.
  a.statistics()->endDate.clear();
  await(a.statistics()->filterData());
  // Still 5, not 12: an incomplete range leaves the earlier result standing and does not fall back
  // to the full list.
  QCOMPARE(a.statistics()->calculateTotalCall(), 5);
}

void TestVisitAnalysis::rangeConfirmedBeforeTheReloadHolds() {
  Analysis a;
  a.openStatistics(twoFiveFive());
  AnalysisDetailsCon* c = a.statistics();
  c->startDate = QStringLiteral("2026-12-01");
  c->endDate = QStringLiteral("2026-12-01");
  await(c->filterData());
  QCOMPARE(c->calculateTotalCall(), 2);

  // The range button drops the range and reloads; the reply is slow, and a new range is confirmed
  // before it comes.
  ScriptedReply slow = ScriptedReply::json(
      rows({report(1, "2026-12-01", "Sara Ali", "Zorvex"), report(2, "2026-12-01", "Sara Ali", "Zorvex"),
            report(3, "2026-12-01", "Sara Ali", "Zorvex"), report(4, "2026-12-02", "Sara Ali", "Zorvex")}));
  // The delay keeps the reload under way while the new range is set and confirmed below. A quick
  // reply could arrive first, and the order under test would not occur.
  slow.delayMs = 300;
  a.backend.script(kStatistics, slow);
  c->resetFilter();
  QVERIFY(!c->isFiltered);
  c->startDate = QStringLiteral("2026-12-02");
  c->endDate = QStringLiteral("2026-12-03");
  await(c->filterData());
  // Applied to the last full list at once: the 2nd and the 3rd of it.
  QVERIFY(c->isFiltered);
  // 5 + 5 = 10 can only come from the twelve reports loaded at first. The earlier range had left 2
  // reports, both of the 1st, and the reply still to come has one report within the new range.
  QCOMPARE(c->calculateTotalCall(), 10);
  // The late reply is filtered by the range too, and the page still says so.
  QTRY_COMPARE(a.backend.count(kStatistics), 2);
  QTRY_VERIFY(c->statusRequest == StatusRequest::success);
  // The new list has three reports on the 1st and one on the 2nd, so the range leaves 1. A reply
  // that dropped the range would show 4.
  QCOMPARE(c->calculateTotalCall(), 1);
  QVERIFY(c->isFiltered);
}

void TestVisitAnalysis::rangeButtonDropsTheRangeAndReloads() {
  Analysis a;
  a.openStatistics(twoFiveFive());
  AnalysisDetailsCon* c = a.statistics();
  auto* range = a.page()->findChild<QToolButton*>("rangeButton");
  QVERIFY(range);

  // Chosen through the picker: the 2nd to the 3rd.
  QTest::mouseClick(range, Qt::LeftButton);
  QTRY_VERIFY(!a.router().openDialogs().isEmpty());
  QWidget* dialog = a.router().openDialogs().last();
  auto* picker = dialog->findChild<platform::CalendarPicker*>("calendarPicker");
  QVERIFY(picker);
  // The picker takes the start with the first date and the end with the second, and nothing is
  // applied until OK is pressed.
  QVERIFY(picker->selectDate(QDate(2026, 12, 2)));
  QVERIFY(picker->selectDate(QDate(2026, 12, 3)));
  QTest::mouseClick(dialog->findChild<QPushButton*>("dateRangeOk"), Qt::LeftButton);
  QTRY_VERIFY(a.router().openDialogs().isEmpty());
  QVERIFY(c->isFiltered);
  QCOMPARE(c->startDate, QStringLiteral("2026-12-02"));
  // The range's counts come from a worker.
  QTRY_COMPARE(c->calculateTotalCall(), 10);
  QTRY_VERIFY(range->property("filtered").toBool());

  // Pressed again: the range goes, a reload starts, and a cancelled picker leaves it unfiltered.
  QTest::mouseClick(range, Qt::LeftButton);
  // The range is gone as soon as the button is pressed, before the picker is answered, so
  // cancelling does not bring it back.
  QVERIFY(!c->isFiltered);
  QVERIFY(c->startDate.isEmpty() && c->endDate.isEmpty());
  QTRY_VERIFY(!a.router().openDialogs().isEmpty());
  QTest::mouseClick(a.router().openDialogs().last()->findChild<QPushButton*>("dateRangeCancel"),
                    Qt::LeftButton);
  QTRY_VERIFY(a.router().openDialogs().isEmpty());
  // One load from opening the page and one from the second press. Choosing the range in between
  // asked the backend for nothing.
  QTRY_COMPARE(a.backend.count(kStatistics), 2);
  QTRY_VERIFY(c->statusRequest == StatusRequest::success);
  QVERIFY(!c->isFiltered);
  // With no range the whole reply counts again, 2 + 5 + 5 = 12, and the button, still the same
  // widget, loses its filtered mark.
  QCOMPARE(c->calculateTotalCall(), 12);
  QVERIFY(!range->property("filtered").toBool());
}

QTEST_MAIN(TestVisitAnalysis)
#include "tst_visit_analysis.moc"
