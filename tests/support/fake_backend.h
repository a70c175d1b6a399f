#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QHttpServerResponder;
class QTcpSocket;
class QThread;

namespace testing_support {

// One part of a multipart/form-data body. `fileName` is null when the part carried no filename
// parameter (a text field) and empty when it carried filename="".
struct RecordedPart {
  QString name;
  QString fileName;
  QString contentType;  // the part's own Content-Type header; null when absent
  QByteArray bytes;
};

struct RecordedRequest {
  QString method;       // "POST", "HEAD", ...
  QString path;         // URL path without the query, e.g. "/API2/users/profile.php"
  QString contentType;  // the request's Content-Type header as sent
  // Form fields in wire order, decoded the way a PHP backend decodes them ('+' is a space, %XX as
  // UTF-8). A field sent with an empty value reads as an empty, non-null string. For multipart
  // bodies: the parts without a file name, in order.
  QList<QPair<QString, QString>> fields;
  QList<RecordedPart> parts;  // multipart: every part in order, text parts too
  QByteArray body;            // raw body
  QList<QPair<QByteArray, QByteArray>> headers;

  QString field(const QString& name) const;  // first value, or a null QString when not sent
  QStringList fieldNames() const;
  const RecordedPart* part(const QString& name) const;  // first part of that name, or nullptr
  QByteArray header(const QByteArray& name) const;      // case-insensitive; null when absent
};

struct ScriptedReply {
  int status = 200;
  // Sent as given (a charset included); empty means no Content-Type header at all.
  QByteArray contentType = "application/json";
  QByteArray body;
  int delayMs = 0;  // the reply leaves only after this delay, without holding up other requests
  // The reply waits until releaseHeld(), however long, without holding up other requests: the
  // reply to an earlier request can so be made to arrive after the one to a later request.
  bool held = false;
  // How the body's end is told: by its length (Content-Length), by chunked transfer encoding, or by
  // closing the connection after it (no length given at all).
  enum class Framing { Length, Chunked, Close };
  Framing framing = Framing::Length;
  // Above 0, the body leaves in pieces of this many bytes, each once the one before has left the
  // socket, the way a slow or distant server sends a large body.
  qint64 pieceBytes = 0;

  static ScriptedReply json(const QByteArray& body, int status = 200);
};

// Decoders the backend applies to what it receives, public so that tests of encoders can use them.
QList<QPair<QString, QString>> decodeFormBody(const QByteArray& body);
// Empty when `contentType` is not multipart or has no boundary.
QList<RecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

// The backend the client talks to in tests: real HTTP on 127.0.0.1, a free port. It records every
// request and answers from per-path scripts or handlers. Everything happens on the object's thread
// and nothing in it blocks, so a test drives it with QTest::qWaitFor or QSignalSpy. The demo backend
// is built on it too, with a fixed port and a handler per endpoint, and chooses its replies on a
// worker (answerOnWorker()): a handler that takes seconds to build a large reply then holds up
// neither the reachability probe nor new connections.
class FakeBackend : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

  // 127.0.0.1 on a free port; a backend that cannot listen there ends the test program.
  explicit FakeBackend(QObject* parent = nullptr);
  // `address`:`port` instead, port 0 meaning a free one. A fixed port may be taken, so this one does
  // not end the program: the backend then does not listen, isListening() is false and port() 0.
  FakeBackend(const QHostAddress& address, quint16 port, QObject* parent = nullptr);
  ~FakeBackend() override;

  QUrl baseUrl() const;  // "http://<address>:<port>", "http://127.0.0.1:<port>" by default
  quint16 port() const;
  bool isListening() const { return m_port != 0; }
  QString errorString() const { return m_error; }  // why it does not listen; empty when it does

  // Every request (other than HEAD) to `path` gets `reply`; replaces an earlier script for `path`.
  void script(const QString& path, ScriptedReply reply);
  // Successive requests to `path` get successive replies; the last one repeats.
  void scriptSequence(const QString& path, QList<ScriptedReply> replies);
  // Every request (other than HEAD) to `path` is answered by what `handler` returns; a handler wins
  // over a script for the same path, and an empty one removes the handler. It runs after
  // requestReceived, on the object's thread (on the worker with answerOnWorker()); an exception it
  // throws becomes a 500 reply. A handler may register handlers itself.
  void handle(const QString& path, Handler handler);
  // The reply to HEAD requests on any path (the reachability probe). Default: 200, no body.
  void scriptHead(ScriptedReply reply);
  // The reply to paths without a script. Default: 404 {"status":"fail"}.
  void setFallback(ScriptedReply reply);

  const QList<RecordedRequest>& requests() const;
  QList<RecordedRequest> requestsTo(const QString& path) const;  // every method, in order
  int count(const QString& path) const;
  void clear();  // forgets the recorded requests, keeps the scripts

  // Sends every reply held back (ScriptedReply::held), in the order their requests came; their
  // count.
  int releaseHeld();
  int heldCount() const;

  // From now on the reply to every request other than HEAD (its handler, script or the fallback) is
  // chosen on a thread of the backend's own, one request at a time in the order they came: the
  // handlers still never run at the same time, and a reply made at once leaves after those to the
  // requests before it. Everything else stays on the object's thread: connections, recording and
  // requestReceived, HEAD, delays, held replies and pieces. Called before the first request.
  void answerOnWorker();
  // Lets the handler under way finish, drops the requests still waiting for theirs (they get no
  // reply) and ends the worker; later replies are chosen on the object's thread again. The owner of
  // the state that the handlers read calls it before that state goes; the destructor does it too.
  void stopWorker();

  // Makes the backend unreachable: new connections are refused, and the connections already open
  // are closed, so a client that keeps connections alive cannot keep talking to it either.
  // Replies still waiting for their delay, held back, or still being chosen on the worker are
  // dropped.
  void stopListening();

 signals:
  void requestReceived(const testing_support::RecordedRequest& request);

 private:
  class Server;  // the HTTP side; kept private so that tests cannot rebind or re-listen it

  struct Sequence {
    QList<ScriptedReply> replies;
    qsizetype next = 0;
  };

  struct PendingReply;  // a delayed reply waiting for its timer

  // Holds `pending` back, waits for its delay, or delivers it, as its reply says.
  void dispatch(const std::shared_ptr<PendingReply>& pending);
  // Sends `pending` on its socket, when that is still connected: at once, or piece by piece.
  void deliver(const std::shared_ptr<PendingReply>& pending);
  void sendNextPiece(const std::shared_ptr<PendingReply>& pending);

  void serve(const RecordedRequest& request, QHttpServerResponder&& responder, QTcpSocket* socket);
  ScriptedReply nextReply(const RecordedRequest& request);

  Server* m_server = nullptr;  // a child
  QHostAddress m_address;
  quint16 m_port = 0;
  QString m_error;
  // The scripts, handlers and fallback are read on the worker and may be changed from the object's
  // thread (a test scripting the next reply) or by a handler (a file it now serves).
  mutable QMutex m_repliesLock;
  QHash<QString, Sequence> m_scripts;
  QHash<QString, Handler> m_handlers;
  ScriptedReply m_fallback = ScriptedReply::json(R"({"status":"fail"})", 404);
  ScriptedReply m_head{200, QByteArray(), QByteArray(), 0};
  QList<RecordedRequest> m_requests;
  QThread* m_worker = nullptr;         // with answerOnWorker(); owned here
  QObject* m_workerContext = nullptr;  // lives on m_worker; the requests are queued to it
  std::atomic<bool> m_workerStopping{false};
  QList<std::shared_ptr<PendingReply>> m_choosing;  // waiting for the worker to choose their reply
  // Owned here rather than by their timers, so that none outlives the server and its sockets.
  QList<std::shared_ptr<PendingReply>> m_pending;
  QList<std::shared_ptr<PendingReply>> m_held;       // waiting for releaseHeld()
  QList<std::shared_ptr<PendingReply>> m_streaming;  // sending their bodies piece by piece
};

}  // namespace testing_support

Q_DECLARE_METATYPE(testing_support::RecordedRequest)
