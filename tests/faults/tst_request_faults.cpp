#include "app_fixture.h"
#include "app_probe.h"
#include "test_await.h"

#include "control/crud/crud.h"
#include "control/crud_progress/crud_progress.h"

#include "platform/net/http_gateway.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

using namespace testing_support;

namespace {
// A backend that breaks its exchanges the ways a network does, on 127.0.0.1. It answers the
// reachability probe (HEAD) at once, unless told to stall it, and breaks every other request:
// reset: the connection is reset once the request is in;
// resetInHeaders: the status line and half the headers arrive, then the reset;
// halfBodyClosed: a 200 whose body stops half-way at a Content-Length of the whole, then the close;
// halfBodyStalled: the same half body, then silence on the open connection;
// silent: the request is taken and never answered; probeSilent: not even the probe is answered.
class BrokenBackend : public QObject {
 public:
  explicit BrokenBackend(QString fault) : m_fault(std::move(fault)) {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_open << socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
          m_open.removeAll(socket);
          socket->deleteLater();
        });
      }
    });
  }
  QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
  int openConnections() const { return int(m_open.size()); }
  int requests() const { return m_requests; }

 private:
  void serve(QTcpSocket* socket) {
    QByteArray& pending = m_buffers[socket];
    pending += socket->readAll();
    while (true) {
      const qsizetype headEnd = pending.indexOf("\r\n\r\n");
      if (headEnd < 0) return;
      const QByteArray head = pending.left(headEnd);
      qsizetype length = 0;
      for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
      if (pending.size() < headEnd + 4 + length) return;
      pending.remove(0, headEnd + 4 + length);
      if (head.startsWith("HEAD ")) {
        if (m_fault != "probeSilent") socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        continue;
      }
      ++m_requests;
      breakExchange(socket);
      return;
    }
  }

  void breakExchange(QTcpSocket* socket) {
    const QByteArray body = R"({"status":"success","data":[{"id":"1"},{"id":"2"}]})";
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n";
    if (m_fault == "reset") {
      resetConnection(socket);
    } else if (m_fault == "resetInHeaders") {
      socket->write(head.left(head.size() / 2));
      socket->flush();
      resetConnection(socket);
    } else if (m_fault == "halfBodyClosed" || m_fault == "halfBodyStalled") {
      socket->write(head + body.left(body.size() / 2));
      socket->flush();
      if (m_fault == "halfBodyClosed") socket->disconnectFromHost();
    }
    // "silent": nothing, ever.
  }

  // A close that sends RST rather than FIN: the peer sees "connection reset".
  static void resetConnection(QTcpSocket* socket) {
    const linger abort{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    socket->abort();
  }

  QString m_fault;
  QList<QTcpSocket*> m_open;
  QHash<QTcpSocket*, QByteArray> m_buffers;
  int m_requests = 0;
  // Last, so that it goes first: its sockets say they disconnected while it is destroyed.
  QTcpServer m_server;
};

struct Row {
  QString id;
};
Row readRow(const QJsonObject& row) {
  if (!row.value("id").isString()) throw std::invalid_argument("id is not a text");
  return {row.value("id").toString()};
}

// Runs one helper to its end and says how it ended: "object", "nothing", "rows:N", "failure:<kind>"
// or "throws:<text form>".
QString outcomeOf(AppHost& host, const QString& helper) {
  const QUrl url = host.api("report/sample.php");
  const FormFields fields{{"id", "7"}};
  const PickedFile file{"a.pdf", {}, QByteArray(20000, 'p'), 20000};
  try {
    CrudUpdate crud(host);
    if (helper == "Crud.postData") {
      const RequestResult<QJsonObject> result = await(Crud(host).postData(url, fields));
      return result.isFailure() ? "failure:" + toString(result.failure()) : QStringLiteral("object");
    }
    if (helper == "postData") return await(crud.postData(url, fields)) ? "object" : "nothing";
    if (helper == "newfetchDataWithModelAndList") {
      const RequestResult<QList<Row>> result =
          await(crud.newfetchDataWithModelAndList<Row>(url, fields, readRow));
      return result.isFailure() ? "failure:" + toString(result.failure()) : QStringLiteral("rows");
    }
    if (helper == "fetchDataWithModelAndList") {
      await(crud.fetchDataWithModelAndList<Row>(url, fields, readRow));
      return "rows";
    }
    if (helper == "functionWithDialog") {
      await(crud.functionWithDialog(url, fields, "Deleted"));
      return "object";
    }
    if (helper == "fetchNotification") {
      await(crud.fetchNotification<Row>(fields, readRow));
      return "rows";
    }
    if (helper == "postDataForNotifications") {
      await(crud.postDataForNotifications(fields));
      return "object";
    }
    if (helper == "uploadFileOnly") return await(crud.uploadFileOnly(fields, file)) ? "object" : "nothing";
    if (helper == "CRUDProgress.uploadFileOnly") {
      await(CRUDProgress::uploadFileOnly(host, url, fields, file));
      return "object";
    }
    if (helper == "CRUDProgress.fetchDataWithModelAndList") {
      await(CRUDProgress(host).fetchDataWithModelAndList<Row>(fields, readRow, {}));
      return "rows";
    }
  } catch (const AppException& error) {
    return "throws:" + error.text();
  }
  return "unknown helper";
}

struct Expected {
  const char* helper;
  const char* outcome;   // the outcome, or its start when it ends in "*"
  const char* snackbar;  // likewise; empty for none
};

// A broken exchange is the request table's "any other error" for every helper.
const QList<Expected> kBroken = {
    {"Crud.postData", "failure:StatusRequest.serverException", ""},
    {"postData", "throws:Exception", "Unknown error"},
    {"newfetchDataWithModelAndList", "failure:StatusRequest.offlinefailure", ""},
    {"fetchDataWithModelAndList", "throws:Exception: There are unknown error", ""},
    {"functionWithDialog", "throws:Exception: No Data", ""},
    {"fetchNotification", "throws:Exception: There are unknown error: Exception: *", ""},
    {"postDataForNotifications", "throws:Exception", "Exception: *"},
    {"uploadFileOnly", "throws:Exception", "Exception: *"},
    {"CRUDProgress.uploadFileOnly", "throws:Exception", "Exception: *"},
    {"CRUDProgress.fetchDataWithModelAndList", "throws:Exception: Error: Exception: *", ""},
};
// A probe that gets no answer within its limit: the backend is unreachable.
const QList<Expected> kUnreachable = {
    {"Crud.postData", "failure:StatusRequest.serverfailure", ""},
    {"postData", "throws:Exception", ""},
    {"newfetchDataWithModelAndList", "throws:Exception", ""},
    {"fetchDataWithModelAndList", "throws:Exception", ""},
    {"functionWithDialog", "throws:Exception", ""},
    {"fetchNotification", "throws:Exception", ""},
    {"postDataForNotifications", "throws:Exception", ""},
    {"uploadFileOnly", "throws:Exception", ""},
    {"CRUDProgress.uploadFileOnly", "throws:Exception", ""},
    {"CRUDProgress.fetchDataWithModelAndList", "throws:Exception", ""},
};

bool matches(const QString& actual, const QString& expected) {
  return expected.endsWith(u'*') ? actual.startsWith(expected.chopped(1)) : actual == expected;
}

int liveReplies(AppHost& host) {
  return int(host.gateway().manager()->findChildren<QNetworkReply*>().size());
}
}  // namespace

class TestRequestFaults : public QObject {
  Q_OBJECT
 private slots:
  void brokenExchangeEndsAsTheTableSays_data();
  void brokenExchangeEndsAsTheTableSays();
};

void TestRequestFaults::brokenExchangeEndsAsTheTableSays_data() {
  QTest::addColumn<QString>("fault");
  for (const char* fault :
       {"reset", "resetInHeaders", "halfBodyClosed", "halfBodyStalled", "silent", "probeSilent"})
    QTest::newRow(fault) << QString(fault);
}

// Each helper in turn against the broken backend, with limits of a few hundred milliseconds: it ends
// in the outcome of its row, shows what that row shows, and leaves nothing waiting behind it: no reply
// object alive, no connection held open at the backend.
void TestRequestFaults::brokenExchangeEndsAsTheTableSays() {
  QFETCH(QString, fault);
  BrokenBackend backend(fault);
  AppFixture::Options options;
  options.config.base = backend.base();
  // Short limits only where the backend stays silent, so they end the exchange whatever the
  // machine's speed; an exchange that the backend ends itself gets limits no busy machine reaches.
  const bool silentProbe = fault == "probeSilent";
  const bool silentPost = fault == "silent" || fault == "halfBodyStalled";
  options.config.probeTimeoutMs = silentProbe ? 300 : 30000;
  options.config.requestInactivityMs = silentPost ? 300 : 30000;
  AppFixture app(options);
  const bool unreachable = fault == "probeSilent";
  for (const Expected& expected : unreachable ? kUnreachable : kBroken) {
    // Each helper starts with no snackbar on show, and those it raises are counted shown or waiting.
    app.router().snackbars()->closeAll();
    AppProbe probe(app.host());
    const int requestsBefore = backend.requests();
    const QString outcome = outcomeOf(app.host(), expected.helper);
    QVERIFY2(matches(outcome, expected.outcome),
             qPrintable(QStringLiteral("%1: %2").arg(expected.helper, outcome)));
    QStringList raised = probe.shownSnackbarMessages();
    for (const SnackbarInfo& waiting : probe.waitingSnackbars()) raised << waiting.message;
    const QString snackbar = raised.join(u'|');
    QVERIFY2(matches(snackbar, expected.snackbar),
             qPrintable(QStringLiteral("%1 showed %2").arg(expected.helper, snackbar)));
    const bool noInternet = probe.dialogTitles().contains("No Internet");
    QVERIFY2(noInternet == (unreachable && QString(expected.helper) != "Crud.postData"), expected.helper);
    // Qt's HTTP client sends a request again, up to three times, when its connection breaks before
    // the answer, whatever the method: a post the backend took is taken again. Not mended here.
    if (fault.startsWith("reset")) QEXPECT_FAIL("", "the HTTP client resends a post after a reset", Continue);
    QCOMPARE(backend.requests(), requestsBefore + (unreachable ? 0 : 1));
    // Nothing is left waiting: every reply is gone, and the broken connections are closed.
    QVERIFY2(QTest::qWaitFor([&] { return liveReplies(app.host()) == 0; }, 2000), expected.helper);
    if (fault != "probeSilent")
      QVERIFY2(QTest::qWaitFor([&] { return backend.openConnections() <= 1; }, 2000), expected.helper);
  }
}

QTEST_MAIN(TestRequestFaults)
#include "tst_request_faults.moc"
