/*
 * Drives the request helpers over HTTP against a scripted backend and checks three sides of each
 * call: what the caller gets, what the user is shown and what went on the wire. A typical test
 * scripts a FakeBackend, passes its address through against() to an AppFixture, sets an AppProbe
 * on the host and then awaits the helper. describe() and describeList() reduce the helpers'
 * different results to one text that a data row can hold. Readers running on workers report
 * through state shared by the whole program, which tests reset before each request. The last tests
 * cover reply decoding, file addresses, the snackbar queue and network time.
 */
#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "fake_time_server.h"
#include "test_await.h"

#include "control/crud/crud.h"
#include "control/crud_progress/crud_progress.h"
#include "control/myservice/my_service.h"
#include "model/function/checknet.h"
#include "model/function/snackexception.h"
#include "model/function/timezone.h"

#include "platform/net/clock.h"
#include "platform/net/http_gateway.h"
#include "platform/preferences/preferences.h"

#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace testing_support;

namespace {
struct Row {
  QString id;
};

// Only a JSON text is accepted: {"id":2} throws, since isString() does not convert numbers. The
// exception is a plain std::invalid_argument, so each helper has to turn it into its own kind of
// failure.
Row readRow(const QJsonObject& row) {
  const QJsonValue id = row.value("id");
  if (!id.isString()) throw std::invalid_argument("id is not a text");
  return {id.toString()};
}

// The threads that read rows, as the reader saw them.
QList<QThread*>& readingThreads() {
  static QList<QThread*> threads;
  return threads;
}

Row readRowNotingThread(const QJsonObject& row) {
  static QMutex guard;
  // The readers run on workers, so the append is guarded. The thread is noted before the row is
  // read, so a row that throws is counted too.
  const QMutexLocker lock(&guard);
  readingThreads().append(QThread::currentThread());
  return readRow(row);
}

AppFixture::Options against(const FakeBackend& backend) {
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  return options;
}

// Runs one helper and describes what it gave back: "object", "nothing", "rows:N", "failure:<kind>",
// or "throws:<text form>".
QString describe(AppHost& host, const QString& helper) {
  const QUrl url = host.api("report/sample.php");
  const FormFields fields{{"id", "7"}};
  try {
    if (helper == "Crud.postData") {
      Crud crud(host);
      const RequestResult<QJsonObject> result = await(crud.postData(url, fields));
      return result.isFailure() ? "failure:" + toString(result.failure()) : QStringLiteral("object");
    }
    CrudUpdate crud(host);
    if (helper == "postData") {
      const std::optional<QJsonObject> result = await(crud.postData(url, fields));
      return result ? QStringLiteral("object") : QStringLiteral("nothing");
    }
    if (helper == "newfetchDataWithModelAndList") {
      const RequestResult<QList<Row>> result =
          await(crud.newfetchDataWithModelAndList<Row>(url, fields, readRow));
      return result.isFailure() ? "failure:" + toString(result.failure())
                                : QStringLiteral("rows:%1").arg(result.value().size());
    }
    if (helper == "fetchDataWithModelAndList")
      return QStringLiteral("rows:%1").arg(
          await(crud.fetchDataWithModelAndList<Row>(url, fields, readRow)).size());
    // This helper gives back nothing to inspect, so "object" here means only that it ended without
    // throwing.
    if (helper == "functionWithDialog") {
      await(crud.functionWithDialog(url, fields, "Deleted"));
      return QStringLiteral("object");
    }
    // The notification helpers take no address; they choose their own, which is why outcomes()
    // scripts those paths as well.
    if (helper == "fetchNotification")
      return QStringLiteral("rows:%1").arg(await(crud.fetchNotification<Row>(fields, readRow)).size());
    if (helper == "postDataForNotifications") {
      await(crud.postDataForNotifications(fields));
      return QStringLiteral("object");
    }
  } catch (const AppException& error) {
    return "throws:" + error.text();
  }
  // A misspelt helper name gives a text that no row expects, so the test fails instead of passing
  // unrun.
  return "unknown helper";
}

// The order matters: outcomes_data() matches its lists of results to these names by index.
const QStringList kHelpers{
    "Crud.postData",      "postData",          "newfetchDataWithModelAndList", "fetchDataWithModelAndList",
    "functionWithDialog", "fetchNotification", "postDataForNotifications"};

const QByteArray kRows = R"({"status":"success","data":[{"id":"1"},{"id":"2"}]})";

// The rows of a reply object as the list screens read them from a posted object; throws as readRow
// does.
QList<Row> rowsNotingThread(const QJsonObject& reply) {
  QList<Row> rows;
  for (const QJsonValue& row : reply.value("data").toArray())
    rows.append(readRowNotingThread(row.toObject()));
  return rows;
}

// Runs one list helper on `path`'s reply and describes it as describe() does, the rows by their ids
// ("rows:1,2").
QString describeList(AppHost& host, const QString& helper, const QUrl& url) {
  const auto ids = [](const QList<Row>& rows) {
    QStringList texts;
    for (const Row& row : rows) texts << row.id;
    return "rows:" + texts.join(',');
  };
  try {
    CrudUpdate crud(host);
    if (helper == "newfetchDataWithModelAndList") {
      const RequestResult<QList<Row>> result =
          await(crud.newfetchDataWithModelAndList<Row>(url, {}, readRowNotingThread));
      return result.isFailure() ? "failure:" + toString(result.failure()) : ids(result.value());
    }
    if (helper == "fetchDataWithModelAndList")
      return ids(await(crud.fetchDataWithModelAndList<Row>(url, {}, readRowNotingThread)));
    if (helper == "fetchNotification")
      return ids(await(crud.fetchNotification<Row>({}, readRowNotingThread)));
    // The temporary CRUDProgress lives to the end of the full expression, so it outlasts the await
    // inside it.
    if (helper == "CRUDProgress.fetchDataWithModelAndList")
      return ids(await(CRUDProgress(host).fetchDataWithModelAndList<Row>({}, readRowNotingThread, {})));
    // An ApiRequest takes its path relative to the API folder: "/API2/report/sample.php" becomes
    // "report/sample.php".
    const ApiRequest request{url.path().mid(QStringLiteral("/API2/").size()), {}, std::nullopt};
    if (helper == "Crud.postData with a reader") {
      const RequestResult<QList<Row>> result = await(Crud(host).postData(request, &rowsNotingThread));
      return result.isFailure() ? "failure:" + toString(result.failure()) : ids(result.value());
    }
    if (helper == "postData with a reader") {
      const std::optional<QList<Row>> rows = await(crud.postData(request, &rowsNotingThread));
      return rows ? ids(*rows) : QStringLiteral("nothing");
    }
  } catch (const AppException& error) {
    return "throws:" + error.text();
  }
  return "unknown helper";
}

// Every helper that reads a list, with the path its reply comes from.
const QList<std::pair<const char*, const char*>> kListHelpers{
    {"newfetchDataWithModelAndList", "/API2/report/sample.php"},
    {"fetchDataWithModelAndList", "/API2/report/sample.php"},
    {"fetchNotification", "/API2/notification/fetch_notifications.php"},
    {"CRUDProgress.fetchDataWithModelAndList", "/API2/drug_store/export/export_by_all.php"},
    {"Crud.postData with a reader", "/API2/report/sample.php"},
    {"postData with a reader", "/API2/report/sample.php"},
};

// A row reader that holds its worker until the test lets it go, so that the test can close the
// application while a reply is being read.
std::atomic<bool> g_readerHeld{false};
// Each row takes one permit, so a reply of two rows needs two before its reader can finish.
QSemaphore g_readerGo;
Row readRowOnceLetGo(const QJsonObject& row) {
  // The flag goes up before the wait, which tells the test that the worker is inside the reader
  // and will stay there until a permit comes.
  g_readerHeld = true;
  // The wait is bounded at ten seconds, so a test that fails before releasing the permits does not
  // leave a worker blocked for good.
  if (!g_readerGo.tryAcquire(1, 10000)) throw std::runtime_error("never let go");
  return readRow(row);
}
QList<Row> rowsOnceLetGo(const QJsonObject& reply) {
  QList<Row> rows;
  for (const QJsonValue& row : reply.value("data").toArray()) rows.append(readRowOnceLetGo(row.toObject()));
  return rows;
}
}  // namespace

// The tests keep no members. Each builds its own backend and fixture as locals, with the backend
// first, so the fixture is destroyed before the backend it talks to.
class TestRequestLayer : public QObject {
  Q_OBJECT
 private slots:
  void outcomes_data();
  void outcomes();
  void fieldsOnTheWire();
  void listRowsReadOffTheUiThread();
  void everyListReadOffTheUiThread_data();
  void everyListReadOffTheUiThread();
  void rowFailingOnTheWorker_data();
  void rowFailingOnTheWorker();
  void applicationClosedWhileReading_data();
  void applicationClosedWhileReading();
  void databaseOfEachRequest();
  void multipartParts();
  void notificationReplies();
  void uploadsAcceptOnly200();
  void exportProgressAndTexts();
  void checkNetCountsAnyStatus_data();
  void checkNetCountsAnyStatus();
  void stalledPostFails();
  void largeBodiesArriveWhole_data();
  void largeBodiesArriveWhole();
  void replyCharsets_data();
  void replyCharsets();
  void uploadedFileAddresses();
  void snackbarsQueue();
  void networkTime();
};

// Crosses the scenarios with the helpers: 8 replies times 7 helpers make 56 rows, tagged like
// "postData, 404". A change in how a helper reports one kind of reply should alter a single cell
// of this table.
void TestRequestLayer::outcomes_data() {
  QTest::addColumn<QString>("helper");
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<QString>("dialog");    // title of the dialog shown, if any
  QTest::addColumn<QString>("snackbar");  // message of the snackbar shown, if any

  // One row per helper and reply; the texts are the user's.
  const QString none;
  // fetchDataWithModelAndList ends with this same text for each failing reply that did arrive;
  // whether a snackbar comes with it depends on the reply.
  const QString unknown = "throws:Exception: There are unknown error";
  // Each list needs one entry per helper, as the loop below indexes all three with the helper's
  // position.
  struct Case {
    const char* scenario;
    QStringList outcomes;  // in the order of kHelpers
    QStringList dialogs;
    QStringList snackbars;
  };
  // To read a cell, take the position in kHelpers: fetchNotification is at index 5, so on "404" it
  // throws the text at index 5 and shows "Some wrong happening". On "status fail" the two post
  // helpers still give an object, because they leave the reply's status to the caller, while
  // fetchNotification gives an empty list. functionWithDialog reads no rows, so "unreadable rows"
  // is a success for it.
  const QList<Case> cases = {
      {"unreachable",
       {"failure:StatusRequest.serverfailure", "throws:Exception", "throws:Exception", "throws:Exception",
        "throws:Exception", "throws:Exception", "throws:Exception"},
       {none, "No Internet", "No Internet", "No Internet", "No Internet", "No Internet", "No Internet"},
       {none, none, none, none, none, none, none}},
      {"200",
       {"object", "object", "rows:2", "rows:2", "object", "rows:2", "object"},
       {none, none, none, none, "Success", none, none},
       {none, none, none, none, none, none, none}},
      {"201",
       {"object", "object", "rows:2", "rows:2", "object", "rows:2", "object"},
       {none, none, none, none, "Success", none, none},
       {none, none, none, none, none, none, none}},
      {"404",
       {"failure:StatusRequest.fail", "nothing", "failure:StatusRequest.serverException", unknown,
        "throws:Exception: No Data", "throws:Exception: There are unknown error: Exception",
        "throws:Exception"},
       {none, none, none, none, none, none, none},
       {none, none, none, "Some wrong happening", none, "Some wrong happening",
        R"(Exception: HTTP Error: 404, Body: {"status":"fail"})"}},
      {"500",
       {"failure:StatusRequest.fail", "nothing", "failure:StatusRequest.serverException", unknown,
        "throws:Exception: No Data", "throws:Exception: There are unknown error: Exception",
        "throws:Exception"},
       {none, none, none, none, none, none, none},
       {none, none, none, "Some wrong happening", none, "Some wrong happening",
        R"(Exception: HTTP Error: 500, Body: {"status":"fail"})"}},
      {"not JSON",
       {"failure:StatusRequest.serverException", "throws:Exception", "failure:StatusRequest.offlinefailure",
        unknown, "throws:Exception: No Data",
        "throws:Exception: There are unknown error: Exception: the reply is not JSON", "throws:Exception"},
       {none, none, none, none, none, none, none},
       {none, "Unknown error", none, none, none, none, "Exception: the reply is not a JSON object"}},
      {"status fail",
       {"object", "object", "failure:StatusRequest.fail", unknown, "throws:Exception: No Data", "rows:0",
        "object"},
       {none, none, none, none, none, none, none},
       {none, none, none, none, none, none, none}},
      {"unreadable rows",
       {"object", "object", "failure:StatusRequest.offlinefailure", unknown, "object",
        "throws:Exception: There are unknown error: Exception: a row of \"data\" is not an object", "object"},
       {none, none, none, none, "Success", none, none},
       {none, none, none, none, none, none, none}},
  };
  // addRow() formats the tag like printf and needs char pointers, hence qPrintable on the helper's
  // name.
  for (const Case& c : cases)
    for (int i = 0; i < kHelpers.size(); ++i)
      QTest::addRow("%s, %s", qPrintable(kHelpers[i]), c.scenario)
          << kHelpers[i] << QString(c.scenario) << c.outcomes[i] << c.dialogs[i] << c.snackbars[i];
}

void TestRequestLayer::outcomes() {
  QFETCH(QString, helper);
  QFETCH(QString, scenario);
  QFETCH(QString, outcome);
  QFETCH(QString, dialog);
  QFETCH(QString, snackbar);

  FakeBackend backend;
  // The request then finds nobody at the backend's address, which plays the lost connection.
  if (scenario == "unreachable") backend.stopListening();
  // The base case is a good reply with two rows. Each scenario below changes or replaces it, while
  // "200" and "unreachable" leave it as it is.
  ScriptedReply reply = ScriptedReply::json(kRows);
  if (scenario == "201") reply.status = 201;
  if (scenario == "404" || scenario == "500")
    reply = ScriptedReply::json(R"({"status":"fail"})", scenario.toInt());
  if (scenario == "not JSON") reply = {200, "text/html", "<html>oops</html>"};
  if (scenario == "status fail") reply = ScriptedReply::json(R"({"status":"fail","data":[]})");
  if (scenario == "unreadable rows") reply = ScriptedReply::json(R"({"status":"success","data":[1]})");
  // One reply on all three paths lets the same scenario reach the helpers that take an address and
  // those that choose theirs.
  backend.script("/API2/report/sample.php", reply);
  backend.script("/API2/notification/fetch_notifications.php", reply);
  backend.script("/API2/notification/send_notfication.php", reply);

  AppFixture app(against(backend));
  // The probe has to be there before the helper runs, since it records what is shown during the
  // call.
  AppProbe probe(app.host());
  QCOMPARE(describe(app.host(), helper), outcome);
  // Joining catches extras: no dialog gives an empty text, and a second one would give "No
  // Internet|No Internet" and fail.
  QCOMPARE(probe.dialogTitles().join('|'), dialog);
  QCOMPARE(probe.shownSnackbarMessages().join('|'), snackbar);
  // Holds for every scenario that shows a snackbar; where none is shown the loop does nothing.
  for (const SnackbarInfo& shown : probe.shownSnackbars()) QCOMPARE(shown.title, QStringLiteral("Failed"));
}

// A long list's rows are read on a worker; the records and the failure kinds are the same.
void TestRequestLayer::listRowsReadOffTheUiThread() {
  FakeBackend backend;
  backend.script("/API2/report/sample.php", ScriptedReply::json(kRows));
  AppFixture app(against(backend));
  // Threads noted by earlier tests are still in the list and would upset the count below.
  readingThreads().clear();
  const RequestResult<QList<Row>> result = await(
      CrudUpdate(app.host())
          .newfetchDataWithModelAndList<Row>(app.host().api("report/sample.php"), {}, readRowNotingThread));
  QVERIFY(!result.isFailure());
  QCOMPARE(result.value().size(), 2);
  QCOMPARE(result.value().at(1).id, QStringLiteral("2"));
  // The count comes before the loop, because over an empty list the loop would pass without
  // checking anything.
  QCOMPARE(readingThreads().size(), 2);
  for (QThread* thread : readingThreads()) QVERIFY(thread != QThread::currentThread());
}

void TestRequestLayer::everyListReadOffTheUiThread_data() {
  QTest::addColumn<QString>("helper");
  QTest::addColumn<QString>("path");
  // The helper's name serves as both the row's tag and the value that describeList() branches on.
  for (const auto& [helper, path] : kListHelpers) QTest::newRow(helper) << QString(helper) << QString(path);
}

// Whichever helper reads it, a list's rows are read on a worker and reach the caller whole, in order.
void TestRequestLayer::everyListReadOffTheUiThread() {
  QFETCH(QString, helper);
  QFETCH(QString, path);
  FakeBackend backend;
  backend.script(path,
                 ScriptedReply::json(R"({"status":"success","data":[{"id":"1"},{"id":"2"},{"id":"3"}]})"));
  AppFixture app(against(backend));
  AppProbe probe(app.host());
  readingThreads().clear();
  // mid(6) drops "/API2/", which api() puts back, so the request goes to the very path that was
  // scripted.
  QCOMPARE(describeList(app.host(), helper, app.host().api(path.mid(6))), QStringLiteral("rows:1,2,3"));
  // One note per row: each was read exactly once, and none was read again on the caller's thread.
  QCOMPARE(readingThreads().size(), 3);
  for (QThread* thread : readingThreads()) QVERIFY(thread != QThread::currentThread());
  QVERIFY(probe.shownSnackbarMessages().isEmpty());
}

void TestRequestLayer::rowFailingOnTheWorker_data() {
  QTest::addColumn<QString>("helper");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<QString>("snackbar");
  // In the order of kListHelpers. The same bad row ends differently by helper:
  // newfetchDataWithModelAndList reports offlinefailure but Crud.postData with a reader reports
  // serverException, and some of the thrown texts carry the reader's message while others drop it.
  const QStringList outcomes{"failure:StatusRequest.offlinefailure",
                             "throws:Exception: There are unknown error",
                             "throws:Exception: There are unknown error: Exception: id is not a text",
                             "throws:Exception: Error: Exception: id is not a text",
                             "failure:StatusRequest.serverException",
                             "throws:Exception"};
  // Only the last helper tells the user of a bad row; the others leave that to their caller.
  const QStringList snackbars{"", "", "", "", "", "Unknown error"};
  for (int i = 0; i < kListHelpers.size(); ++i)
    QTest::newRow(kListHelpers[i].first)
        << QString(kListHelpers[i].first) << QString(kListHelpers[i].second) << outcomes[i] << snackbars[i];
}

// A row that its reader refuses, on the worker, ends each helper the way it always ended: with its
// own failure and what it tells the user, and no partial list.
void TestRequestLayer::rowFailingOnTheWorker() {
  QFETCH(QString, helper);
  QFETCH(QString, path);
  QFETCH(QString, outcome);
  QFETCH(QString, snackbar);
  FakeBackend backend;
  // The first row is good and the second has a number for its id, so the reader fails with one row
  // already read. A helper that kept what it had would give "rows:1" instead of its failure.
  backend.script(path, ScriptedReply::json(R"({"status":"success","data":[{"id":"1"},{"id":2}]})"));
  AppFixture app(against(backend));
  AppProbe probe(app.host());
  QCOMPARE(describeList(app.host(), helper, app.host().api(path.mid(6))), outcome);
  QCOMPARE(probe.shownSnackbarMessages().join('|'), snackbar);
  QVERIFY(probe.dialogTitles().isEmpty());
}

void TestRequestLayer::applicationClosedWhileReading_data() {
  QTest::addColumn<QString>("helper");
  QTest::addColumn<bool>("rowsFail");
  QTest::newRow("fetchDataWithModelAndList") << "fetchDataWithModelAndList" << false;
  QTest::newRow("fetchNotification") << "fetchNotification" << false;
  QTest::newRow("CRUDProgress.fetchDataWithModelAndList")
      << "CRUDProgress.fetchDataWithModelAndList" << false;
  QTest::newRow("Crud.postData with a reader") << "Crud.postData with a reader" << false;
  QTest::newRow("postData with a reader") << "postData with a reader" << false;
  // A failed read tells the user through the application: there is none left to tell.
  QTest::newRow("postData with a reader, rows failing") << "postData with a reader" << true;
}

// The application closes while a reply is read on a worker: the helper's task fails with the
// application gone, and nothing reaches for what the application held.
void TestRequestLayer::applicationClosedWhileReading() {
  QFETCH(QString, helper);
  QFETCH(bool, rowsFail);
  FakeBackend backend;
  // With {"id":7} the reader still waits for its permit first and throws only once it is let go,
  // so the failure comes up after the application has closed.
  const QByteArray reply = rowsFail ? R"({"status":"success","data":[{"id":7}]})" : kRows;
  for (const char* path : {"/API2/report/sample.php", "/API2/notification/fetch_notifications.php",
                           "/API2/drug_store/export/export_by_all.php"})
    backend.script(path, ScriptedReply::json(reply));
  // Held by pointer so that the test can destroy it halfway. After the reset the `host` reference
  // dangles, and only `outcome` and the semaphore are used from there on.
  auto app = std::make_unique<AppFixture>(against(backend));
  AppHost& host = app->host();
  const QUrl url = host.api("report/sample.php");
  const ApiRequest request{"report/sample.php", {}, std::nullopt};
  g_readerHeld = false;
  // The run before releases eight permits for one or two rows and so leaves some behind. Unless
  // they are taken back, this run's reader would not wait. Taking just what is available does not
  // block.
  g_readerGo.acquire(g_readerGo.available());
  // Shared with the coroutine that fills it, so it lives until both that coroutine and the test
  // have let it go.
  auto outcome = std::make_shared<testing_support::detail::Outcome<int>>();
  // Waits for the rows and keeps their number, so that the different helpers fit one Outcome<int>.
  // It captures nothing on purpose: captures live in the lambda object and not in the coroutine's
  // frame, while the task parameter is moved into the frame.
  const auto count = [](QCoro::Task<QList<Row>> task) -> QCoro::Task<int> {
    const QList<Row> rows = co_await std::move(task);
    co_return int(rows.size());
  };
  // collect() starts the task and returns, where await() would wait for its end. The helper object
  // is a temporary gone at the end of the statement, so its task has to manage without it.
  if (helper == "fetchDataWithModelAndList")
    testing_support::detail::collect(
        count(CrudUpdate(host).fetchDataWithModelAndList<Row>(url, {}, readRowOnceLetGo)), outcome);
  if (helper == "fetchNotification")
    testing_support::detail::collect(count(CrudUpdate(host).fetchNotification<Row>({}, readRowOnceLetGo)),
                                     outcome);
  if (helper == "CRUDProgress.fetchDataWithModelAndList")
    testing_support::detail::collect(
        count(CRUDProgress(host).fetchDataWithModelAndList<Row>({}, readRowOnceLetGo, {})), outcome);
  if (helper == "Crud.postData with a reader") {
    // Puts both results into one int: the row count on success, the negated number of the failure
    // kind otherwise.
    const auto failure = [](QCoro::Task<RequestResult<QList<Row>>> task) -> QCoro::Task<int> {
      const RequestResult<QList<Row>> result = co_await std::move(task);
      co_return result.isFailure() ? -int(result.failure()) : int(result.value().size());
    };
    testing_support::detail::collect(failure(Crud(host).postData(request, &rowsOnceLetGo)), outcome);
  }
  if (helper == "postData with a reader") {
    // An empty optional becomes -1, which no row count can equal.
    const auto rows = [](QCoro::Task<std::optional<QList<Row>>> task) -> QCoro::Task<int> {
      const std::optional<QList<Row>> result = co_await std::move(task);
      co_return result ? int(result->size()) : -1;
    };
    testing_support::detail::collect(rows(CrudUpdate(host).postData(request, &rowsOnceLetGo)), outcome);
  }
  // QTRY_VERIFY runs the event loop while it polls, which the request needs in order to be sent
  // and answered at all.
  QTRY_VERIFY(g_readerHeld);
  app.reset();
  // Eight is more than the two rows of the longest reply, so the reader does not block again on a
  // later row.
  g_readerGo.release(8);
  // The task resumes through the event loop, so its end has to be polled for as well.
  QTRY_VERIFY(outcome->done);
  if (helper == "Crud.postData with a reader") {
    // Its failures are kinds, never exceptions: the closed application is one more.
    QVERIFY(!outcome->error);
    // The value carries the sign that the `failure` coroutine gave it, so the expected kind is
    // negated too.
    QCOMPARE(*outcome->value, -int(StatusRequest::serverException));
    return;
  }
  QVERIFY(outcome->error);
  // An exception_ptr can only be examined by throwing it again. Any type other than AppException
  // leaves this block uncaught and fails the test.
  try {
    std::rethrow_exception(outcome->error);
  } catch (const AppException& error) {
    QCOMPARE(error.text(), QStringLiteral("Exception: the application has closed"));
  }
}

void TestRequestLayer::fieldsOnTheWire() {
  FakeBackend backend;
  backend.script("/API2/auth/enter.php", ScriptedReply::json(R"({"status":"success"})"));
  AppFixture app(against(backend));
  const QString arabic = QString::fromUtf8("د. أحمد");
  // The values are those that careless encoding damages: a bare "+" decodes to a space, "&" and
  // "=" would split the note into two fields, the name needs UTF-8, and the empty field must still
  // be sent.
  const FormFields fields{{"date", "2025-02-03 14:05:09"},
                          {"class", "A+"},
                          {"note", "a&b=c"},
                          {"name", arabic},
                          {"empty", ""},
                          {"version", "1.3.6"}};
  await(CrudUpdate(app.host()).postData(app.host().api("auth/enter.php"), fields, QStringLiteral("users")));
  // value(0) gives an empty record when no request arrived, so the comparisons fail instead of
  // reading past the end of the list.
  const RecordedRequest sent = backend.requestsTo("/API2/auth/enter.php").value(0);
  QCOMPARE(sent.method, QStringLiteral("POST"));
  QVERIFY(sent.contentType.startsWith("application/x-www-form-urlencoded"));
  // The database name goes first and the fields keep the order they were given in.
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "date", "class", "note", "name", "empty", "version"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("class"), QStringLiteral("A+"));
  QCOMPARE(sent.field("note"), QStringLiteral("a&b=c"));
  QCOMPARE(sent.field("name"), arabic);
  QCOMPARE(sent.field("date"), QStringLiteral("2025-02-03 14:05:09"));
  // Nothing of the client's own: no cookie, no authorization.
  for (const auto& [name, value] : sent.headers) {
    QVERIFY(name.toLower() != "cookie");
    QVERIFY(name.toLower() != "authorization");
  }
}

void TestRequestLayer::databaseOfEachRequest() {
  FakeBackend backend;
  // The fallback answers any path without a script of its own, so the addresses below are free to
  // choose.
  backend.setFallback(ScriptedReply::json(kRows));
  AppFixture app(against(backend));
  CrudUpdate crud(app.host());
  // No "company" stored: the tenant is sent as "null".
  await(crud.postData(app.host().api("survey/a.php"), {}));
  QCOMPARE(backend.requestsTo("/API2/survey/a.php").value(0).field("dbName"), QStringLiteral("null"));
  // The preference is read when each request is built: a new tenant is addressed at once.
  app.preferences().setString("company", "zorv");
  // The same `crud` object as before the preference changed, so this also shows that it keeps no
  // copy of the earlier tenant.
  await(crud.fetchNotification<Row>({{"topics", "zorv"}}, readRow));
  QCOMPARE(backend.requestsTo("/API2/notification/fetch_notifications.php").value(0).field("dbName"),
           QStringLiteral("zorv"));
  // A database passed with the call wins over the stored "zorv".
  await(Crud(app.host()).postData(app.host().api("users/b.php"), {}, QStringLiteral("users")));
  QCOMPARE(backend.requestsTo("/API2/users/b.php").value(0).field("dbName"), QStringLiteral("users"));
}

void TestRequestLayer::multipartParts() {
  FakeBackend backend;
  backend.setFallback(ScriptedReply::json(R"({"status":"success"})"));
  AppFixture app(against(backend));
  app.preferences().setString("company", "zorv");
  QTemporaryDir dir;
  QFile picture(dir.filePath("pic.png"));
  QVERIFY(picture.open(QIODevice::WriteOnly));
  picture.write("PNGBYTES");
  // Closing writes out the buffer; before that, the upload could find the file on disk still
  // empty.
  picture.close();
  // A picked file comes in two forms: with its bytes in memory and no path, as here, or with a
  // path and no bytes, as the image below. The last value is the size, 8 for "PDFBYTES" and for
  // "PNGBYTES".
  const PickedFile file{"brochure \"v2\".pdf", {}, "PDFBYTES", 8};
  const PickedFile image{"pic.png", picture.fileName(), {}, 8};
  CrudUpdate crud(app.host());
  QVERIFY(
      await(crud.uploadFile(app.host().api("gallery/galleryinsert.php"), {{"name", "Pill"}}, file, image)));
  const RecordedRequest sent = backend.requestsTo("/API2/gallery/galleryinsert.php").value(0);
  // One part for the database, one for the single field and two for the files, in that order.
  QCOMPARE(sent.parts.size(), 4);
  QCOMPARE(sent.parts[0].name, QStringLiteral("dbName"));
  QCOMPARE(sent.parts[0].bytes, QByteArray("zorv"));
  QCOMPARE(sent.parts[1].name, QStringLiteral("name"));
  QCOMPARE(sent.parts[2].name, QStringLiteral("file"));
  // A plain quote would end the quoted file name in the part's header, so each one travels as %22.
  QCOMPARE(sent.parts[2].fileName, QStringLiteral("brochure %22v2%22.pdf"));
  QCOMPARE(sent.parts[2].bytes, QByteArray("PDFBYTES"));
  QCOMPARE(sent.parts[3].name, QStringLiteral("image"));
  QCOMPARE(sent.parts[3].bytes, QByteArray("PNGBYTES"));
  QCOMPARE(sent.parts[3].contentType, QStringLiteral("application/octet-stream"));

  // The picture upload always addresses "users".
  await(crud.uploadImage(app.host().api("auth/update_info.php"), {{"id", "4"}}, image));
  // The stored tenant is still "zorv" here, so "users" can only come from the helper itself.
  QCOMPARE(backend.requestsTo("/API2/auth/update_info.php").value(0).parts[0].bytes, QByteArray("users"));
  // This helper takes no address: it goes to the gallery's update script, as the next check shows.
  await(crud.uploadImageOnly({{"id", "4"}}, image));
  QCOMPARE(backend.requestsTo("/API2/gallery/galleryupdate.php").value(0).parts.last().name,
           QStringLiteral("image"));
}

void TestRequestLayer::notificationReplies() {
  FakeBackend backend;
  // Two JSON objects run together are not one valid document. The helper has to find where the
  // first ends and give back that one, with id 1, ignoring the second.
  backend.script("/API2/notification/send_notfication.php",
                 ScriptedReply::json(R"({"status":"success","id":1}{"status":"fail","id":2})"));
  backend.script("/API2/notification/fetch_notifications.php",
                 ScriptedReply::json(R"({"status":"success","data":null})"));
  AppFixture app(against(backend));
  CrudUpdate crud(app.host());
  const QJsonObject first = await(crud.postDataForNotifications({{"topic", "zorv"}}));
  QCOMPARE(first.value("id").toInt(), 1);
  QCOMPARE(first.value("status").toString(), QStringLiteral("success"));
  // A null "data" under a successful status counts as no notifications, not as a failure.
  QVERIFY(await(crud.fetchNotification<Row>({}, readRow)).isEmpty());
}

void TestRequestLayer::uploadsAcceptOnly200() {
  FakeBackend backend;
  // Every upload in this test is answered 201, with a body that otherwise reads as a success.
  backend.setFallback(ScriptedReply::json(R"({"status":"success"})", 201));
  AppFixture app(against(backend));
  AppProbe probe(app.host());
  const PickedFile image{"p.png", {}, "x", 1};
  // The plain upload reports the refusal only by returning false; the user is shown nothing.
  QVERIFY(!await(CrudUpdate(app.host()).uploadImage(app.host().api("auth/update_info.php"), {}, image)));
  QVERIFY(probe.shownSnackbars().isEmpty());
  // The progress upload reports a 2xx other than 200 through its snackbar.
  QTemporaryDir dir;
  QFile pdf(dir.filePath("invoice.pdf"));
  QVERIFY(pdf.open(QIODevice::WriteOnly));
  pdf.write(QByteArray(300000, 'p'));
  pdf.close();
  QList<qint64> sent;
  try {
    await(CRUDProgress::uploadFileOnly(app.host(), app.host().api("drug_store/insert.php"), {{"a", "1"}},
                                       {"invoice.pdf", pdf.fileName(), {}, 300000},
                                       QStringLiteral("drug_store"),
                                       [&](qint64 done, qint64) { sent << done; }));
    // Reached only if the upload did not throw; QFAIL records the failure and leaves the test.
    QFAIL("a 201 upload succeeded");
  } catch (const AppException& error) {
    // The caller gets a bare "Exception", while the message with the reason goes to the snackbar
    // only.
    QCOMPARE(error.text(), QStringLiteral("Exception"));
  }
  QCOMPARE(probe.shownSnackbarMessages(), QStringList{"Exception: Failed to upload file"});
  // Has to come first, as the next check follows the iterator from max_element, which is the end
  // iterator for an empty list.
  QVERIFY(!sent.isEmpty());
  // Progress counts the whole request body, with the part headers and boundaries, so its highest
  // value is above the file's 300000 bytes.
  QCOMPARE(*std::max_element(sent.begin(), sent.end()),
           backend.requestsTo("/API2/drug_store/insert.php").value(0).body.size());
  QCOMPARE(backend.requestsTo("/API2/drug_store/insert.php").value(0).parts[0].bytes,
           QByteArray("drug_store"));
}

void TestRequestLayer::exportProgressAndTexts() {
  FakeBackend backend;
  const char* path = "/API2/drug_store/export/export_by_all.php";
  AppFixture app(against(backend));
  CRUDProgress progress(app.host());
  QList<qint64> totals;
  // Gives the number of rows, or the exception's message when the helper throws, so that each
  // reply below needs one comparison. An exception without a message would read "(no message)".
  auto fetch = [&]() -> QString {
    try {
      return QString::number(
          await(progress.fetchDataWithModelAndList<Row>({{"from", "2025-01-01"}}, readRow,
                                                        [&](qint64, qint64 total) { totals << total; }))
              .size());
    } catch (const AppException& error) {
      return error.message().value_or("(no message)");
    }
  };
  // Each script() call for the path sets the reply of the next fetch(). The one `progress` object
  // serves them all, so a failure must not spoil it for later calls.
  backend.script(path, ScriptedReply::json(kRows, 201));
  QCOMPARE(fetch(), QStringLiteral("2"));
  QVERIFY(!totals.isEmpty());
  backend.script(path, ScriptedReply::json(R"({"status":"fail"})"));
  // The helper puts "Error: " before the text of the inner exception, here "Exception: No Data";
  // the cases below follow the same pattern.
  QCOMPARE(fetch(), QStringLiteral("Error: Exception: No Data"));
  backend.script(path, ScriptedReply::json(R"({"status":"success","data":{}})"));
  // An object where the list should be is refused by its type, not taken for an empty list.
  QCOMPARE(fetch(), QStringLiteral("Error: Exception: Expected list but got map"));
  backend.script(path, ScriptedReply::json(R"([1,2])"));
  QCOMPARE(fetch(), QStringLiteral("Error: Exception: Unexpected response format: list"));
  backend.script(path, {200, "text/plain", "oops"});
  QCOMPARE(fetch(), QStringLiteral("Error: Exception: Failed to parse JSON from String: oops"));
  // The rows are good but the status is 204: the export takes 201, as seen above, but not every
  // 2xx.
  backend.script(path, ScriptedReply::json(kRows, 204));
  QCOMPARE(fetch(), QStringLiteral("Error: Exception"));
  QCOMPARE(backend.requestsTo(path).value(0).parts[0].bytes, QByteArray("drug_store"));
}

// Being reachable means that any answer came within the limit, whatever its status; only silence
// counts as no network.
void TestRequestLayer::checkNetCountsAnyStatus_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<int>("delayMs");
  QTest::addColumn<bool>("reachable");
  QTest::newRow("200") << 200 << 0 << true;
  QTest::newRow("404 still answers") << 404 << 0 << true;
  QTest::newRow("500 still answers") << 500 << 0 << true;
  // The answer would be a good 200, but it comes after 1500 ms against a limit of 1000 ms.
  QTest::newRow("slower than the limit") << 200 << 1500 << false;
}

void TestRequestLayer::checkNetCountsAnyStatus() {
  QFETCH(int, status);
  QFETCH(int, delayMs);
  QFETCH(bool, reachable);
  FakeBackend backend;
  backend.scriptHead({status, {}, {}, delayMs});
  AppFixture::Options options = against(backend);
  // A limit shorter than the slow answer's delay, which no machine's speed changes.
  if (delayMs > 0) options.config.probeTimeoutMs = 1000;
  AppFixture app(options);
  QCOMPARE(await(checkNet(app.host())), reachable);
  // The probe asks for the root of the server with HEAD, so it needs no API script and carries no
  // body back.
  QCOMPARE(backend.requests().last().method, QStringLiteral("HEAD"));
  QCOMPARE(backend.requests().last().path, QStringLiteral("/"));
}

void TestRequestLayer::stalledPostFails() {
  FakeBackend backend;
  // The reply is good but starts after 2500 ms, well past the 600 ms of silence allowed below, so
  // the post is given up first.
  backend.script("/API2/report/slow.php", {200, "application/json", R"({"status":"success"})", 2500});
  AppFixture::Options options = against(backend);
  options.config.requestInactivityMs = 600;
  AppFixture app(options);
  AppProbe probe(app.host());
  QVERIFY_THROWS_EXCEPTION(AppException,
                           await(CrudUpdate(app.host()).postData(app.host().api("report/slow.php"), {})));
  // A stall is told as "Unknown error" in a snackbar, not with the "No Internet" dialog that an
  // unreachable backend gives.
  QCOMPARE(probe.shownSnackbarMessages(), QStringList{"Unknown error"});
}

void TestRequestLayer::largeBodiesArriveWhole_data() {
  QTest::addColumn<int>("framing");
  // Zero sends the body in one write. Otherwise this is the size of each piece: 7919 cuts the body
  // into over 660 pieces, 700000 into 8.
  QTest::addColumn<qint64>("pieceBytes");
  QTest::addColumn<QString>("how");  // "form", "multipart" or "get"
  using Framing = ScriptedReply::Framing;
  QTest::newRow("one write, its length given") << int(Framing::Length) << qint64(0) << "form";
  QTest::newRow("many small pieces, its length given") << int(Framing::Length) << qint64(7919) << "form";
  QTest::newRow("pieces larger than a turn's share") << int(Framing::Length) << qint64(700000) << "form";
  // With no length given, the closing of the connection is the only sign that the body is
  // complete.
  QTest::newRow("no length, ended by the close") << int(Framing::Close) << qint64(65536) << "form";
  QTest::newRow("chunked") << int(Framing::Chunked) << qint64(100003) << "form";
  QTest::newRow("chunked, with progress") << int(Framing::Chunked) << qint64(100003) << "multipart";
  QTest::newRow("no length, with progress") << int(Framing::Close) << qint64(65536) << "multipart";
  QTest::newRow("a download in pieces") << int(Framing::Length) << qint64(50000) << "get";
}

// A multi-megabyte body however it comes, in one write or in many pieces, with or without its
// length: the reply holds every byte in order, and a transfer with progress reports it all.
void TestRequestLayer::largeBodiesArriveWhole() {
  QFETCH(int, framing);
  QFETCH(qint64, pieceBytes);
  QFETCH(QString, how);
  QByteArray body;
  body.reserve(5 << 20);
  // The body lists the multiples of 7919, "0,7919,15838," and so on. The numbers keep growing, so
  // a piece that is lost, repeated or out of place shows in the comparison. The loop stops at the
  // first size of at least 5 MiB plus 12345 bytes.
  for (qint64 i = 0; body.size() < (5 << 20) + 12345; ++i) body += QByteArray::number(i * 7919) + ',';
  FakeBackend backend;
  ScriptedReply reply = ScriptedReply::json(body);
  reply.framing = ScriptedReply::Framing(framing);
  reply.pieceBytes = pieceBytes;
  backend.script("/API2/report/large.php", reply);
  // The download asks for an uploaded file and not for large.php, so the fallback has to hold the
  // same reply.
  backend.setFallback(reply);
  AppFixture app(against(backend));
  platform::HttpGateway& gateway = app.host().gateway();
  qint64 received = 0;
  // Keeps the highest count reported, which at the end should be the whole body.
  const auto onReceive = [&received](qint64 done, qint64) { received = qMax(received, done); };
  const QUrl url = app.host().api("report/large.php");
  platform::HttpReply got;
  if (how == "form")
    got = await(gateway.postForm(url, {{"id", "7"}}), 30000);
  else if (how == "multipart")
    got = await(gateway.postMultipart(url, {{"id", "7"}}, {}, {}, onReceive), 30000);
  else
    got = await(gateway.get(app.host().gateway().uploadedFile("drug_store", "large.pdf"), onReceive), 30000);
  // Shows the gateway's own error text when no answer came, which the checks below could not
  // explain.
  QVERIFY2(got.answered, qPrintable(got.errorText));
  QCOMPARE(got.status, 200);
  // The sizes are compared first because a mismatch then prints two numbers. The contents go
  // through QVERIFY, which prints no bytes.
  QCOMPARE(got.body.size(), body.size());
  QVERIFY(got.body == body);
  // The form post is given no progress callback, so `received` stays 0 there.
  if (how != "form") QCOMPARE(received, body.size());
}

void TestRequestLayer::replyCharsets_data() {
  QTest::addColumn<QByteArray>("contentType");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("text");
  const QString arabic = QString::fromUtf8("أحمد");
  QTest::newRow("no charset, UTF-8 bytes") << QByteArray("application/json") << arabic.toUtf8() << arabic;
  // A lone 0xE9 byte is not valid UTF-8, so without a named charset the text is read as Latin-1,
  // where it is "é".
  QTest::newRow("no charset, Latin-1 bytes")
      << QByteArray("text/html") << QByteArray("caf\xe9") << QString::fromUtf8("café");
  // These two bytes are also valid UTF-8 for a single Arabic letter, but the named charset wins
  // and they become two Latin-1 characters. The quotes around its name have to be stripped.
  QTest::newRow("charset named") << QByteArray("text/plain; charset=\"ISO-8859-1\"") << QByteArray("\xd8\xa3")
                                 << QString::fromLatin1("\xd8\xa3");
  QTest::newRow("utf-8 named") << QByteArray("application/json; charset=utf-8") << arabic.toUtf8() << arabic;
}

// The reply is filled by hand, so only the decoding is tested and no backend is needed.
void TestRequestLayer::replyCharsets() {
  QFETCH(QByteArray, contentType);
  QFETCH(QByteArray, body);
  QFETCH(QString, text);
  platform::HttpReply reply;
  reply.answered = true;
  reply.status = 200;
  reply.contentType = contentType;
  reply.body = body;
  QCOMPARE(reply.text(), text);
  // utf8() gives the decoded text encoded again, not the raw body: the four bytes of the Latin-1
  // "café" come out as five.
  QCOMPARE(reply.utf8(), text.toUtf8());
}

void TestRequestLayer::uploadedFileAddresses() {
  // The base has a path of its own, "/base", which has to stay in front of "/API2/" in each
  // address.
  platform::HttpGateway gateway(QUrl("https://backend.example/base"));
  // Left as they are, "#" would begin a fragment and "?" a query, and the server would be asked
  // for "a b" only.
  QCOMPARE(gateway.uploadedFile("image", "a b#?.png").toString(QUrl::FullyEncoded),
           QStringLiteral("https://backend.example/base/API2/upload/image/a%20b%23%3F.png"));
  // The slash is escaped to %2F, so the name stays one segment below the folder instead of
  // becoming two.
  QCOMPARE(gateway.uploadedFile("drug_store", "../secret.pdf").toString(QUrl::FullyEncoded),
           QStringLiteral("https://backend.example/base/API2/upload/drug_store/..%2Fsecret.pdf"));
  // Names that are no file of the folder have no address: as a segment they would address the folder
  // itself or climb out of it.
  for (const char* name : {"..", ".", ""}) QVERIFY2(gateway.uploadedFile("image", name).isEmpty(), name);
  // The folder's name is held to the same rule as the file's.
  QVERIFY(gateway.uploadedFile("..", "a.png").isEmpty());
  QCOMPARE(gateway.endpoint("users/profile.php").toString(),
           QStringLiteral("https://backend.example/base/API2/users/profile.php"));
}

void TestRequestLayer::snackbarsQueue() {
  // No backend is needed: the snackbars are shown without any request.
  AppFixture app;
  AppProbe probe(app.host());
  snackException(app.host(), "first");
  snackException(app.host(), "Saved", true, "Success");
  // The second message waits instead of replacing the first, so the user gets to see both.
  QCOMPARE(probe.snackbar()->message, QStringLiteral("first"));
  QCOMPARE(probe.waitingSnackbars().size(), 1);
  // OK closes it; the next one follows.
  auto* ok = findByName<QAbstractButton>(app.router().snackbars()->currentWidget(), "snackbarOk");
  QVERIFY(ok);
  // A real click on the button, so the path from the button to the queue is tested as well.
  QTest::mouseClick(ok, Qt::LeftButton);
  QCOMPARE(probe.snackbar()->title, QStringLiteral("Success"));
  // Both count as shown, in the order in which they were raised.
  QCOMPARE(probe.shownSnackbarMessages(), (QStringList{"first", "Saved"}));
  // It sits at the bottom of the window, 10 from its sides.
  QWidget* snack = app.router().snackbars()->currentWidget();
  QCOMPARE(snack->geometry().left(), 10);
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence the
  // extra 1. In a window 600 high the bottom is 589, and 600 - 589 - 1 = 10.
  QCOMPARE(snack->parentWidget()->height() - snack->geometry().bottom() - 1, 10);
}

void TestRequestLayer::networkTime() {
  // The device clock says 9:05:09.5 on 3 February 2025; the server agrees, so the offset is about 0.
  struct FixedClock : platform::Clock {
    QDateTime now() const override { return QDateTime(QDate(2025, 2, 3), QTime(9, 5, 9, 500)); }
  } clock;
  FakeTimeServer server;
  // The shift is the distance from the real clock to the fixed one, which brings the fake server
  // to the fixed clock's time.
  server.setOffsetMs(QDateTime::currentDateTime().msecsTo(clock.now()));
  AppFixture::Options options;
  options.config.timeServer = server.host();
  options.config.timePort = server.port();
  AppFixture app(options);
  app.host().setClock(&clock);
  QCOMPARE(await(timeNow(app.host())), QStringLiteral("2025-02-03 09:05:09"));
  // A server an hour ahead moves the time an hour on.
  server.setOffsetMs(QDateTime::currentDateTime().msecsTo(clock.now()) + 3600 * 1000);
  // One hour of offset is added to the device's 09:05:09.5. The time is asked for anew on each
  // call; an offset kept from the first would still give 09:05:09.
  QCOMPARE(await(timeNow(app.host())), QStringLiteral("2025-02-03 10:05:09"));

  // No fallback to the device clock.
  server.setMode(FakeTimeServer::Mode::Silent);
  // With no answer from the server the call throws, so a caller never takes the device's time for
  // the network's.
  QVERIFY_THROWS_EXCEPTION(AppException, await(timeNow(app.host())));
}

QTEST_MAIN(TestRequestLayer)
#include "tst_request_layer.moc"
