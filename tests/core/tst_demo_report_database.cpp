// The demo backend's report database and analyses, asked over real HTTP on loopback the way the
// client asks: the users of a zone, one user's months and the reports of one, a new call showing at
// once, deletion, the zones, one doctor's visits and one user's last six months.
#include "demo_backend.h"
#include "demo_data.h"
#include "features/daily_report.h"
#include "test_await.h"

#include "platform/net/http_gateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTest>

#include <memory>

using platform::FormFields;
using testing_support::await;

namespace {
const QString kBasra = QStringLiteral("البصرة");

// The English locale is fixed so that month names do not follow the machine's language: 5 March
// 2026 gives "Mar, 2026". The same text is expected in formatted_date and sent back as the date of
// a request.
QString monthText(QDate day) { return QLocale(QLocale::English).toString(day, QStringLiteral("MMM, yyyy")); }
}  // namespace

// Each test posts forms through one long-lived gateway to a backend of its own, then checks the
// JSON answer against known users and zones or against the backend's live list of reports.
class TestDemoReportDatabase : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void usersOfAZone();
  void monthsAndTheReportsOfOne();
  void aNewCallShowsInItsMonth();
  void deletion();
  void zonesWithReports();
  void doctorVisitsRunFromTheFirst();
  void statisticsOfAUser();

 private:
  QJsonObject post(const QString& endpoint, const FormFields& fields);
  // An answer without a "data" array gives an empty array, so an empty result here does not tell a
  // refusal from an empty list; tests that care compare "status" through post().
  QJsonArray rows(const QString& endpoint, const FormFields& fields) {
    return post(endpoint, fields).value(QLatin1String("data")).toArray();
  }
  // This is the backend's own list, not a copy, so a test sees what a request did to it. The
  // reference is valid only until cleanup() destroys the backend.
  QList<demo::DemoReport>& reports() { return m_backend->state<demo::Reports>().list; }

  // Set once for the whole run and handed to every backend, so the demo data and the expected
  // months are counted from the same instant even if midnight passes meanwhile.
  QDateTime m_now;
  std::unique_ptr<platform::HttpGateway> m_gateway;
  std::unique_ptr<demo::DemoBackend> m_backend;  // fresh for every test: some delete or add reports
};

void TestDemoReportDatabase::initTestCase() {
  m_now = QDateTime::currentDateTime();
  // msec() is only the part below a second, so 10:15:30.417 becomes 10:15:30.000.
  m_now = m_now.addMSecs(-m_now.time().msec());
  // One gateway serves all tests although each has a new backend: post() passes a full URL built
  // from that backend's baseUrl(), so the address given here names no port.
  m_gateway = std::make_unique<platform::HttpGateway>(QUrl(QStringLiteral("http://127.0.0.1")),
                                                      platform::GatewayOptions{.probeTimeoutMs = 2000});
}

void TestDemoReportDatabase::init() {
  m_backend = std::make_unique<demo::DemoBackend>(0, 0, m_now);
  // When this check fails, Qt Test skips the test function, so no test posts to a backend that is
  // not listening.
  QVERIFY2(m_backend->isListening(), qPrintable(m_backend->errorString()));
}

// Qt Test calls this after a failed test too, so reports added or deleted there do not reach the
// next one.
void TestDemoReportDatabase::cleanup() { m_backend.reset(); }

// Blocks until the reply is there. A body that is not a JSON object gives an empty object, so such
// a failure shows up as missing fields in the caller's comparison.
QJsonObject TestDemoReportDatabase::post(const QString& endpoint, const FormFields& fields) {
  // The path begins with a slash, so resolved() keeps the scheme, host and port of baseUrl() and
  // replaces its path: "report/deletereport.php" is asked at /API2/report/deletereport.php.
  const QUrl url = m_backend->baseUrl().resolved(QUrl(QStringLiteral("/API2/") + endpoint));
  const platform::HttpReply reply = await(m_gateway->postForm(url, fields));
  return QJsonDocument::fromJson(reply.body).object();
}

void TestDemoReportDatabase::usersOfAZone() {
  const QJsonArray users = rows("report/dailyreportbynameadmin.php", {{"dbName", "zorv"}, {"zone", kBasra}});
  // A set, because the order in which the users are listed is not part of the check.
  QSet<qint64> ids;
  for (const QJsonValue& value : users) {
    const QJsonObject user = value.toObject();
    // The id has to be a JSON number; the text "1" would fail here.
    QVERIFY(user.value("users_id").isDouble());
    QVERIFY(!user.value("report_usersname").toString().isEmpty());
    QVERIFY(QDate::fromString(user.value("last_date").toString(), demo::kDateFormat).isValid());
    ids << qint64(user.value("users_id").toDouble());
  }
  // The representative and the team leader of Basra both have calls.
  QCOMPARE(ids, (QSet<qint64>{1, 3}));
  QVERIFY(rows("report/dailyreportbynameadmin.php", {{"dbName", "zorv"}, {"zone", "Nowhere"}}).isEmpty());
}

void TestDemoReportDatabase::monthsAndTheReportsOfOne() {
  const QJsonArray months = rows("report/database_by_date.php", {{"dbName", "zorv"}, {"usersid", "1"}});
  QVERIFY(!months.isEmpty());
  // The newest month is expected to be yesterday's, not today's: with m_now on 1 May 2026 it is
  // "Apr, 2026".
  const QString latest = monthText(m_now.date().addDays(-1));
  QCOMPARE(months.first().toObject().value("formatted_date").toString(), latest);

  const QJsonArray month = rows("report/data_by_id.php", {{"dbName", "zorv"}, {"id", "1"}, {"date", latest}});
  QVERIFY(!month.isEmpty());
  for (const QJsonValue& value : month) {
    const QJsonObject row = value.toObject();
    QCOMPARE(qint64(row.value("users_id").toDouble()), qint64(1));
    // A date that cannot be parsed gives an invalid QDate, whose month text is empty, so the
    // comparison below fails for it as well.
    const QDate day = QDate::fromString(row.value("report_fieldate").toString(), demo::kDateFormat);
    QCOMPARE(monthText(day), latest);
  }
  // A month the backend does not know is refused.
  QCOMPARE(post("report/data_by_id.php", {{"dbName", "zorv"}, {"id", "1"}, {"date", "2026-12"}})
               .value("status")
               .toString(),
           QStringLiteral("fail"));
}

void TestDemoReportDatabase::aNewCallShowsInItsMonth() {
  // The call is dated today, and its month is asked for by today's date below, not by yesterday's,
  // so the test also holds on the first of a month.
  const QString today = m_now.date().toString(demo::kDateFormat);
  const FormFields call{{"dbName", "zorv"},
                        {"drid", "101"},
                        {"timestamp", m_now.toString(demo::kDateTimeFormat)},
                        {"fieldate", today},
                        {"drname", "د. حسن علي"},
                        {"drClass", "A"},
                        {"speciality", "Cardiology"},
                        {"pharmacy", "صيدلية الشفاء"},
                        {"region", "العشار"},
                        {"zone", kBasra},
                        {"sequence", "1 times"},
                        {"items", "Zorvex"},
                        {"responses", "Positive"},
                        {"visited", "Alone"},
                        {"needs", "None"},
                        {"issueDescription", ""},
                        {"note", "New call"},
                        {"usersid", "1"},
                        {"usersname", "سارة علي"}};
  QCOMPARE(post("report/new_dailyreport_insert.php", call).value("status").toString(),
           QStringLiteral("success"));
  const QJsonArray month =
      rows("report/data_by_id.php", {{"dbName", "zorv"}, {"id", "1"}, {"date", monthText(m_now.date())}});
  // The latest entered comes first.
  QCOMPARE(month.first().toObject().value("report_note").toString(), QStringLiteral("New call"));
}

void TestDemoReportDatabase::deletion() {
  // The id is copied out before the request, because the deletion changes the list it is read
  // from.
  const qint64 id = reports().first().id;
  const qsizetype before = reports().size();
  const FormFields remove{{"dbName", "zorv"}, {"reportid", QString::number(id)}};
  QCOMPARE(post("report/deletereport.php", remove).value("status").toString(), QStringLiteral("success"));
  // Counts in the backend's own list, so a "success" that removed nothing, or more than one
  // report, is caught.
  QCOMPARE(reports().size(), before - 1);
  // Gone already: refused.
  QCOMPARE(post("report/deletereport.php", remove).value("status").toString(), QStringLiteral("fail"));
  // An id that is not a number gets the same "fail" as an unknown one.
  QCOMPARE(
      post("report/deletereport.php", {{"dbName", "zorv"}, {"reportid", "x"}}).value("status").toString(),
      QStringLiteral("fail"));
}

void TestDemoReportDatabase::zonesWithReports() {
  const QJsonArray zones = rows("report/dailyreportbyzonesuper.php", {{"dbName", "zorv"}});
  QSet<QString> seen;
  for (const QJsonValue& value : zones) seen << value.toObject().value("report_zone").toString();
  // The sizes agree only if no zone is repeated: Basra, Basra and one other would give 2 against
  // 3.
  QCOMPARE(seen.size(), zones.size());
  QVERIFY(seen.contains(kBasra));
  QVERIFY(seen.size() >= 2);
}

void TestDemoReportDatabase::doctorVisitsRunFromTheFirst() {
  // Taking the doctor from an existing report ensures at least one visit to find.
  const qint64 doctor = reports().first().doctorId;
  const QJsonArray visits =
      rows("survey/dr_analysis.php", {{"dbName", "zorv"}, {"drid", QString::number(doctor)}});
  QVERIFY(!visits.isEmpty());
  QString previous;
  for (const QJsonValue& value : visits) {
    const QJsonObject row = value.toObject();
    QCOMPARE(qint64(row.value("dr_id").toDouble()), doctor);
    // Dates are compared as texts, which relies on a format whose text order is the order of days.
    // Equal dates pass, so several visits on one day are fine, and the empty start value is below
    // any date.
    QVERIFY(row.value("report_fieldate").toString() >= previous);
    previous = row.value("report_fieldate").toString();
  }
  QVERIFY(rows("survey/dr_analysis.php", {{"dbName", "zorv"}, {"drid", "999999"}}).isEmpty());
}

void TestDemoReportDatabase::statisticsOfAUser() {
  const QJsonArray own = rows("report/new_med_rep_chart.php", {{"dbName", "zorv"}, {"id", "1"}});
  int expected = 0;
  // Counts all reports of user 1 without a limit of date, so the equality relies on the demo data
  // holding none for that user outside the period the endpoint covers. as_const keeps the loop
  // from detaching the list.
  for (const demo::DemoReport& report : std::as_const(reports())) expected += report.userId == 1 ? 1 : 0;
  QCOMPARE(own.size(), expected);
  for (const QJsonValue& value : own)
    QCOMPARE(qint64(value.toObject().value("users_id").toDouble()), qint64(1));
}

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
QTEST_MAIN(TestDemoReportDatabase)
#include "tst_demo_report_database.moc"
