/*
 * Checks a scriptable HTTP backend by sending it real requests over loopback, through a
 * QNetworkAccessManager and at times a raw QTcpSocket. The tests compare what the backend recorded
 * with what was sent, and what the client received with what was scripted. init() gives each test
 * row a new manager and a new backend, so scripts and records do not carry over from one row to
 * the next. A test scripts its replies, posts, lets the event loop run until the reply is
 * finished, and only then reads the records or the body.
 */
#include "fake_backend.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using testing_support::FakeBackend;
using testing_support::RecordedPart;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

using Fields = QList<QPair<QString, QString>>;

class TestFakeBackend : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase_data();
  void init();
  void cleanup();

  void formFieldsAreDecodedLikePhp_data();
  void formFieldsAreDecodedLikePhp();
  void multipartPartsAreRecordedInOrder();
  void recordsEveryRequestAndKeepsScriptsOnClear();
  void scriptedReplyIsSentAsGiven_data();
  void scriptedReplyIsSentAsGiven();
  void sequenceAdvancesAndRepeatsItsLast();
  void delayedReplyDoesNotHoldUpOthers();
  void headGetsTheHeadReplyWithoutBody();
  void unscriptedPathsGetTheFallback();
  void stopListeningMakesTheBackendUnreachable();
  void busyHandlerHoldsUpNeitherHeadNorOtherConnections();

 private:
  // The replies are children of m_nam and go with it in cleanup(), which is why no test deletes
  // one.
  QNetworkReply* post(const QString& path, const QByteArray& body,
                      const QByteArray& contentType = "application/x-www-form-urlencoded");
  // Runs the event loop while waiting, because a reply makes progress only through events on this
  // thread; a blocking wait would never see it finish. True means finished in any way, including
  // an HTTP or network error, so callers check the error or the status themselves.
  static bool waitFinished(QNetworkReply* reply, int timeoutMs = 5000) {
    return QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs);
  }

  std::unique_ptr<QNetworkAccessManager> m_nam;
  std::unique_ptr<FakeBackend> m_backend;
};

// Every test runs with the replies chosen on the backend's thread, as the tests have it, and on its
// worker, as the demo backend has it: the worker changes where handlers run, nothing that is sent.
void TestFakeBackend::initTestCase_data() {
  // A global column multiplies with a test's own rows: the seven form rows below, for example, run
  // fourteen times. Tests read it with QFETCH_GLOBAL.
  QTest::addColumn<bool>("onWorker");
  QTest::newRow("replies chosen on the backend's thread") << false;
  QTest::newRow("replies chosen on its worker") << true;
}

void TestFakeBackend::init() {
  QFETCH_GLOBAL(bool, onWorker);
  m_nam = std::make_unique<QNetworkAccessManager>();
  m_backend = std::make_unique<FakeBackend>();
  // Comes before any script or request, so that the whole test is served in the chosen mode.
  if (onWorker) m_backend->answerOnWorker();
}

// The manager goes first, so the client's open replies and connections end while the backend still
// exists. Plain member destruction would take them the other way round, as m_backend is declared
// last.
void TestFakeBackend::cleanup() {
  m_nam.reset();
  m_backend.reset();
}

QNetworkReply* TestFakeBackend::post(const QString& path, const QByteArray& body,
                                     const QByteArray& contentType) {
  // Resolving a path that starts with a slash replaces the path of the base URL and keeps its host
  // and port.
  QNetworkRequest request(m_backend->baseUrl().resolved(QUrl(path)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  return m_nam->post(request, body);
}

void TestFakeBackend::formFieldsAreDecodedLikePhp_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<Fields>("fields");

  const QString arabic = QStringLiteral("محمد علي");
  // Pins the order of decoding: a raw plus becomes a space before the percent codes are resolved.
  // The other way round, "%2B1" would first turn into "+1" and then into " 1".
  QTest::newRow("raw plus is a space, %2B is a plus")
      << QByteArray("password=A+&code=%2B1") << Fields{{"password", "A "}, {"code", "+1"}};
  QTest::newRow("wire order, not sorted")
      << QByteArray("zeta=1&alpha=2&mid=3") << Fields{{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}};
  // The body is split on the raw & and = first and decoded afterwards. "q=%26x%3Dy" is therefore
  // one field with the value "&x=y"; decoded first, it would break into two items.
  QTest::newRow("encoded & and = in keys and values")
      << QByteArray("q=%26x%3Dy&k%3D%26=v") << Fields{{"q", "&x=y"}, {"k=&", "v"}};
  QTest::newRow("only the first = splits") << QByteArray("a=b=c") << Fields{{"a", "b=c"}};
  QTest::newRow("Arabic key and value")
      << ("dbName=main&" + QUrl::toPercentEncoding(arabic) + "=" + QUrl::toPercentEncoding(arabic))
      << Fields{{"dbName", "main"}, {arabic, arabic}};
  // Splitting on & gives four items: "a=", an empty one, "b" and "c=%20". The empty one is dropped
  // and the bare "b" gets an empty value, so three fields remain.
  QTest::newRow("empty value, bare key, empty items")
      << QByteArray("a=&&b&c=%20") << Fields{{"a", ""}, {"b", ""}, {"c", " "}};
  // The fields are a list of pairs rather than a map, so a repeated key loses nothing; $_POST in
  // PHP would keep only the last value.
  QTest::newRow("repeated key keeps both") << QByteArray("id=1&id=2") << Fields{{"id", "1"}, {"id", "2"}};
}

void TestFakeBackend::formFieldsAreDecodedLikePhp() {
  QFETCH(QByteArray, body);
  QFETCH(Fields, fields);
  const QString path = "/API2/users/profile.php";
  m_backend->script(path, ScriptedReply::json(R"({"status":"success"})"));

  // The charset parameter must not keep the body from being taken as a form, and the header is
  // recorded whole, parameter included.
  QNetworkReply* reply = post(path, body, "application/x-www-form-urlencoded; charset=UTF-8");
  QVERIFY(waitFinished(reply));
  QCOMPARE(reply->error(), QNetworkReply::NoError);

  QCOMPARE(m_backend->requests().size(), 1);
  const RecordedRequest& r = m_backend->requests().first();
  QCOMPARE(r.method, "POST");
  QCOMPARE(r.path, path);
  QCOMPARE(r.contentType, "application/x-www-form-urlencoded; charset=UTF-8");
  QCOMPARE(r.body, body);
  QCOMPARE(r.fields, fields);
  QVERIFY(r.parts.isEmpty());
  // A field sent empty is distinguishable from one never sent.
  QCOMPARE(r.field(fields.first().first), fields.first().second);
  // Needed beside the comparison above, since QString counts a null and an empty string as equal.
  QVERIFY(!r.field(fields.first().first).isNull());
  QVERIFY(r.field("never-sent").isNull());
}

// Sends four parts that differ in having a file name, a type, both or neither. The image is built
// with an explicit length because it holds zero bytes, at which a plain C string would be cut; the
// 22 bytes take in the literal's closing zero as well.
void TestFakeBackend::multipartPartsAreRecordedInOrder() {
  // Bytes that look like line ends and delimiters must not end a part early.
  const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n\0\0\r\n--\r\n\r\nend", 22);
  const QByteArray pdf = "%PDF-1.4\r\n--boundary\r\n";
  const QString arabicName = QStringLiteral("تقرير.pdf");
  const QString arabicNote = QStringLiteral("ملاحظة; \"مقتبسة\"");

  auto multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  const auto add = [multi](const QByteArray& disposition, const QByteArray& type, const QByteArray& bytes) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", disposition);
    // With an empty type the header is left out altogether, and the record must then show a null
    // contentType rather than an empty one.
    if (!type.isEmpty()) part.setRawHeader("Content-Type", type);
    part.setBody(bytes);
    multi->append(part);
  };
  add("form-data; name=\"dbName\"", {}, "main");
  // The semicolon inside the quoted file name must not be read as the end of the parameter.
  add("form-data; name=\"photo\"; filename=\"a; b.png\"", "image/png", image);
  add("form-data; name=\"note\"", "text/plain; charset=utf-8", arabicNote.toUtf8());
  // The Arabic name goes out as raw UTF-8 between the quotes, without percent codes, and has to be
  // read back as such.
  add("form-data; name=\"report\"; filename=\"" + arabicName.toUtf8() + "\"", "application/pdf", pdf);

  const QString path = "/API2/reports/upload.php";
  QNetworkReply* reply = m_nam->post(QNetworkRequest(m_backend->baseUrl().resolved(QUrl(path))), multi);
  // The manager reads the parts while it uploads, so they must live as long as the request does.
  // Making them a child of the reply ties the two lifetimes together.
  multi->setParent(reply);
  QVERIFY(waitFinished(reply));

  QCOMPARE(m_backend->count(path), 1);
  const RecordedRequest r = m_backend->requestsTo(path).first();
  QVERIFY(r.contentType.startsWith("multipart/form-data; boundary="));
  QCOMPARE(r.parts.size(), 4);
  const QList<RecordedPart> expected{{"dbName", QString(), QString(), "main"},
                                     {"photo", "a; b.png", "image/png", image},
                                     {"note", QString(), "text/plain; charset=utf-8", arabicNote.toUtf8()},
                                     {"report", arabicName, "application/pdf", pdf}};
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const RecordedPart& part = r.parts.at(i);
    QCOMPARE(part.name, expected.at(i).name);
    QCOMPARE(part.fileName, expected.at(i).fileName);
    // Null and empty compare equal as strings, so a part without a file name needs this check of
    // its own; the content type below is handled alike.
    QCOMPARE(part.fileName.isNull(), expected.at(i).fileName.isNull());
    QCOMPARE(part.contentType, expected.at(i).contentType);
    QCOMPARE(part.contentType.isNull(), expected.at(i).contentType.isNull());
    QCOMPARE(part.bytes, expected.at(i).bytes);
  }
  // Parts without a file name also count as form fields, in wire order, whatever their content
  // type: "note" is listed although it has one, while "photo" and "report" are not.
  QCOMPARE(r.fields, (Fields{{"dbName", "main"}, {"note", arabicNote}}));
  QVERIFY(r.part("report"));
  QCOMPARE(r.part("report")->bytes, pdf);
}

void TestFakeBackend::recordsEveryRequestAndKeepsScriptsOnClear() {
  QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);
  m_backend->script("/a", ScriptedReply::json("A"));

  QNetworkRequest custom(m_backend->baseUrl().resolved(QUrl("/b?ignored=1")));
  custom.setRawHeader("X-Velmora-Test", "yes");
  custom.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  // These two requests are under way together, so which of them arrives first is open. The third
  // is posted only after both have finished, which is what fixes the order "1", "3" for "/a".
  for (QNetworkReply* reply : {post("/a", "n=1"), m_nam->post(custom, QByteArray("n=2"))})
    QVERIFY(waitFinished(reply));
  QVERIFY(waitFinished(post("/a", "n=3")));

  QCOMPARE(received.size(), 3);
  QCOMPARE(m_backend->requests().size(), 3);
  QCOMPARE(m_backend->count("/a"), 2);
  QStringList order;
  for (const RecordedRequest& r : m_backend->requestsTo("/a")) order << r.field("n");
  QCOMPARE(order, (QStringList{"1", "3"}));
  QCOMPARE(m_backend->count("/b"), 1);  // the query is not part of the path
  const RecordedRequest b = m_backend->requestsTo("/b").first();
  // Sent as "X-Velmora-Test" and found in lower case: the lookup ignores case, as HTTP header
  // names do.
  QCOMPARE(b.header("x-velmora-test"), "yes");
  QCOMPARE(b.field("ignored"), QString());
  QStringList signalled;
  for (const QList<QVariant>& args : received) signalled << args.at(0).value<RecordedRequest>().path;
  // Only counted, not compared by position, because "/a" and "/b" may arrive in either order.
  QCOMPARE(signalled.count("/b"), 1);

  // Drops the records but not the scripts: the next post to "/a" still gets "A", and its count
  // starts again at 1.
  m_backend->clear();
  QVERIFY(m_backend->requests().isEmpty());
  QNetworkReply* again = post("/a", "n=4");
  QVERIFY(waitFinished(again));
  QCOMPARE(again->readAll(), "A");
  QCOMPARE(m_backend->count("/a"), 1);
}

void TestFakeBackend::scriptedReplyIsSentAsGiven_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("contentType");
  QTest::addColumn<QByteArray>("body");

  QTest::newRow("200 JSON") << 200 << QByteArray("application/json") << QByteArray(R"({"status":"success"})");
  QTest::newRow("201 with a charset")
      << 201 << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"status":"success","id":7})");
  QTest::newRow("200 not JSON") << 200 << QByteArray("text/html") << QByteArray("<b>Warning</b>: mysqli");
  QTest::newRow("500 empty body") << 500 << QByteArray("application/json") << QByteArray();
  // An empty type stands for a reply without the header, not for a header with an empty value.
  QTest::newRow("no Content-Type") << 200 << QByteArray() << QByteArray(R"({"status":"fail"})");
}

void TestFakeBackend::scriptedReplyIsSentAsGiven() {
  QFETCH(int, status);
  QFETCH(QByteArray, contentType);
  QFETCH(QByteArray, body);
  // The last value is the delay in milliseconds.
  m_backend->script("/API2/x/y.php", {status, contentType, body, 0});

  QNetworkReply* reply = post("/API2/x/y.php", "a=1");
  QVERIFY(waitFinished(reply));
  QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
  // rawHeader() gives an empty array both for a missing header and for an empty one; only
  // hasRawHeader() tells them apart.
  QCOMPARE(reply->hasRawHeader("Content-Type"), !contentType.isEmpty());
  QCOMPARE(reply->rawHeader("Content-Type"), contentType);
  QCOMPARE(reply->readAll(), body);
}

void TestFakeBackend::sequenceAdvancesAndRepeatsItsLast() {
  m_backend->scriptSequence("/s", {ScriptedReply::json("first"), ScriptedReply::json("second", 500),
                                   ScriptedReply::json("last", 201)});
  m_backend->script("/other", ScriptedReply::json("other"));

  QList<QPair<int, QByteArray>> seen;
  // The request to "/other" in between shows that each path keeps its own place in its sequence.
  // The four posts to "/s" get "first", "second", "last" and "last" again. Waiting for each reply
  // before the next post keeps the order fixed.
  for (const QString& path : QStringList{"/s", "/other", "/s", "/s", "/s"}) {
    QNetworkReply* reply = post(path, {});
    QVERIFY(waitFinished(reply));
    seen.append({reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()});
  }
  const QList<QPair<int, QByteArray>> expected{
      {200, "first"}, {200, "other"}, {500, "second"}, {201, "last"}, {201, "last"}};
  QCOMPARE(seen, expected);
}

void TestFakeBackend::delayedReplyDoesNotHoldUpOthers() {
  const int delayMs = 1000;
  ScriptedReply slow = ScriptedReply::json("slow");
  slow.delayMs = delayMs;
  m_backend->script("/slow", slow);
  m_backend->script("/fast", ScriptedReply::json("fast"));

  // A client that gives up before its delayed reply leaves nothing behind that breaks the backend.
  QNetworkReply* abandoned = post("/slow", {});
  // Waits until the request is recorded, so that the abort falls into the delay; an earlier abort
  // might stop the request before it was ever sent.
  QVERIFY(QTest::qWaitFor([&] { return m_backend->count("/slow") == 1; }));
  abandoned->abort();

  QElapsedTimer clock;
  // Started before the post, so the time measured covers the whole delay and cannot come out
  // shorter than it.
  clock.start();
  QNetworkReply* delayed = post("/slow", {});
  QNetworkReply* fast = post("/fast", {});
  QVERIFY(waitFinished(fast));
  QCOMPARE(fast->readAll(), "fast");
  // The fast reply was posted second and has finished first, so the delay is no blocking sleep.
  QVERIFY(!delayed->isFinished());

  QVERIFY(waitFinished(delayed, delayMs + 5000));
  QVERIFY(clock.elapsed() >= delayMs);
  QCOMPARE(delayed->error(), QNetworkReply::NoError);
  QCOMPARE(delayed->readAll(), "slow");
}

void TestFakeBackend::headGetsTheHeadReplyWithoutBody() {
  // Nothing is scripted here: a HEAD gets a 200 by default, and the bare base URL is recorded with
  // the path "/".
  QNetworkReply* probe = m_nam->head(QNetworkRequest(m_backend->baseUrl()));
  QVERIFY(waitFinished(probe));
  QCOMPARE(probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  QCOMPARE(m_backend->requests().size(), 1);
  QCOMPARE(m_backend->requests().first().method, "HEAD");
  QCOMPARE(m_backend->requests().first().path, "/");

  // On one raw connection: a body after the HEAD reply would show up before the next status line.
  m_backend->scriptHead({503, "text/plain", "must not be sent", 0});
  // The path has a script of its own, yet its HEAD is still answered with the 503 set by
  // scriptHead(): that reply is chosen by method, not by path.
  m_backend->script("/API2/x/y.php", ScriptedReply::json("{}"));
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, m_backend->port());
  QByteArray received;
  connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
  // Written before the connection is up; the socket keeps the bytes and sends them once it is
  // connected.
  socket.write("HEAD /API2/x/y.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  QVERIFY(QTest::qWaitFor([&] { return received.contains("\r\n\r\n"); }));
  socket.write("POST /API2/x/y.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
  QVERIFY(QTest::qWaitFor([&] { return received.endsWith("\r\n\r\n{}"); }));

  // The first blank line ends the HEAD reply, and 4 is its length in bytes. What follows must
  // begin with the status line of the POST reply; a body sent by mistake would put "must not be
  // sent" there.
  const qsizetype headEnd = received.indexOf("\r\n\r\n") + 4;
  const QByteArray head = received.left(headEnd);
  QVERIFY2(head.startsWith("HTTP/1.1 503"), head.constData());
  QVERIFY2(head.toLower().contains("content-type: text/plain\r\n"), head.constData());
  QVERIFY2(received.mid(headEnd).startsWith("HTTP/1.1 200"), received.constData());
}

void TestFakeBackend::unscriptedPathsGetTheFallback() {
  QNetworkReply* byDefault = post("/API2/none.php", "a=1");
  QVERIFY(waitFinished(byDefault));
  QCOMPARE(byDefault->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
  QCOMPARE(byDefault->readAll(), R"({"status":"fail"})");

  // Replaces the default 404 for the same unscripted path. Requests answered by the fallback are
  // recorded too, hence the count of 2 at the end.
  m_backend->setFallback({502, "text/plain", "bad gateway", 0});
  QNetworkReply* changed = post("/API2/none.php", "a=2");
  QVERIFY(waitFinished(changed));
  QCOMPARE(changed->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 502);
  QCOMPARE(changed->readAll(), "bad gateway");
  QCOMPARE(m_backend->count("/API2/none.php"), 2);
}

void TestFakeBackend::stopListeningMakesTheBackendUnreachable() {
  m_backend->script("/ok", ScriptedReply::json("{}"));
  ScriptedReply never = ScriptedReply::json("{}");
  // Ten minutes, far beyond the five seconds of waitFinished(), so this reply can finish in time
  // only by being cut off.
  never.delayMs = 600000;
  m_backend->script("/never", never);

  // A kept-alive connection and a reply waiting for its delay, as a running client would have.
  QNetworkReply* before = post("/ok", {});
  QVERIFY(waitFinished(before));
  QCOMPARE(before->error(), QNetworkReply::NoError);
  QNetworkReply* waiting = post("/never", {});
  QVERIFY(QTest::qWaitFor([&] { return m_backend->count("/never") == 1; }));

  // Has to close the open connections as well as the listening port: the waiting reply ends with
  // an error, and the next post to "/ok" is refused instead of being served over the kept-alive
  // connection.
  m_backend->stopListening();
  QVERIFY(waitFinished(waiting));
  QVERIFY(waiting->error() != QNetworkReply::NoError);

  QNetworkReply* after = post("/ok", {});
  QVERIFY(waitFinished(after));
  QCOMPARE(after->error(), QNetworkReply::ConnectionRefusedError);

  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, m_backend->port());
  QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
  QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
  // Only "/ok" and "/never" from before the stop; the refused post left no record.
  QCOMPARE(m_backend->requests().size(), 2);
}

// A handler that takes long to build its reply (here: until the test lets it go) holds up neither
// the reachability probe nor a new connection; the next request is read and recorded at once and
// answered after the first, by the handler run again once the first has returned.
void TestFakeBackend::busyHandlerHoldsUpNeitherHeadNorOtherConnections() {
  QFETCH_GLOBAL(bool, onWorker);
  if (!onWorker) QSKIP("on the backend's own thread a handler holds up everything it serves");
  // The counters are atomic because the handler changes them on the worker while the test reads
  // them on its own thread.
  std::atomic<int> entered{0};
  QSemaphore letGo;
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
  const QThread* testThread = QThread::currentThread();
  std::atomic<bool> ranOnTestThread{false};
  m_backend->handle("/API2/big.php", [&](const RecordedRequest& request) {
    // The incremented value counts this call too, so the maximum stays at 1 as long as no two
    // calls overlap.
    mostInside = std::max(mostInside.load(), ++inside);
    if (QThread::currentThread() == testThread) ranOnTestThread = true;
    ++entered;
    // Bounded only so that a handler run on the test's own thread ends the test instead of hanging
    // it: nobody can let it go from there.
    const bool letOut = letGo.tryAcquire(1, 20000);
    --inside;
    return ScriptedReply::json((letOut ? "big " : "never let go ") + request.field("n").toUtf8());
  });
  QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);

  QNetworkReply* first = post("/API2/big.php", "n=1");
  // Goes on only once the handler is inside and blocked on the semaphore; before that the backend
  // would not be busy yet.
  QTRY_COMPARE(entered.load(), 1);
  QVERIFY(!ranOnTestThread);
  QCOMPARE(inside.load(), 1);

  QNetworkReply* probe = m_nam->head(QNetworkRequest(m_backend->baseUrl()));
  QVERIFY(waitFinished(probe));
  QCOMPARE(probe->error(), QNetworkReply::NoError);
  QCOMPARE(probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  // Still 1 after the probe was answered, so the HEAD was served during the first call and not
  // after it.
  QCOMPARE(inside.load(), 1);

  QNetworkReply* second = post("/API2/big.php", "n=2");
  // Recorded while both replies are still open: recording does not wait for the handler.
  QTRY_COMPARE(m_backend->count("/API2/big.php"), 2);
  QVERIFY(!first->isFinished());
  QVERIFY(!second->isFinished());

  // One permit lets out one call. The second call finds the semaphore at zero again and blocks,
  // which is why its reply is still open after it has entered.
  letGo.release();
  QVERIFY(waitFinished(first));
  QCOMPARE(first->readAll(), "big 1");
  QTRY_COMPARE(entered.load(), 2);  // the second request's turn
  QVERIFY(!second->isFinished());
  letGo.release();
  QVERIFY(waitFinished(second));
  QCOMPARE(second->error(), QNetworkReply::NoError);
  QCOMPARE(second->readAll(), "big 2");
  QCOMPARE(mostInside.load(), 1);

  // Recorded and signalled as they came, the HEAD between the two.
  QStringList recorded;
  for (const RecordedRequest& r : m_backend->requests())
    recorded << r.method + ' ' + r.path + ' ' + r.field("n");
  // The HEAD has no field "n", so its entry ends in the bare separator space.
  QCOMPARE(recorded, (QStringList{"POST /API2/big.php 1", "HEAD / ", "POST /API2/big.php 2"}));
  QCOMPARE(received.size(), 3);
}

QTEST_GUILESS_MAIN(TestFakeBackend)
#include "tst_fake_backend.moc"
