#include "fake_backend.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcFakeBackend, "velmora.fakebackend")

namespace testing_support {

namespace {

// The enum's keys are the method names in title case ("Post").
QString methodName(QHttpServerRequest::Method method) {
  const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
  return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("UNKNOWN");
}

// Text that was present on the wire reads as a non-null string even when empty, so that a test can
// tell "sent empty" from "not sent".
QString presentText(const QByteArray& utf8) {
  QString text = QString::fromUtf8(utf8);
  return text.isNull() ? QString(QLatin1String("")) : text;
}

// PHP's urldecode: '+' first, then %XX; a malformed escape stays as it is.
QString phpUrlDecode(QByteArray bytes) {
  bytes.replace('+', ' ');
  return presentText(QByteArray::fromPercentEncoding(bytes));
}

struct HeaderValue {
  QByteArray token;                             // e.g. "form-data", lower case
  QList<QPair<QByteArray, QByteArray>> params;  // keys in lower case, values unquoted
  QByteArray param(const QByteArray& key) const {
    for (const auto& [k, v] : params)
      if (k == key) return v;
    return {};
  }
  bool has(const QByteArray& key) const {
    for (const auto& p : params)
      if (p.first == key) return true;
    return false;
  }
};

// `token; key=value; key="quoted; \"value\""`, as Content-Type and Content-Disposition carry it.
// A ';' inside quotes belongs to the value, which is why a plain split does not do.
HeaderValue parseHeaderValue(QByteArrayView value) {
  QList<QByteArray> items;
  QByteArray current;
  bool quoted = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quoted && c == '\\' && i + 1 < value.size()) {
      current += value[++i];
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      items.append(current);
      current.clear();
    } else {
      current += c;
    }
  }
  items.append(current);

  HeaderValue result;
  result.token = items.takeFirst().trimmed().toLower();
  for (const QByteArray& item : items) {
    const qsizetype eq = item.indexOf('=');
    if (eq < 0) continue;
    // Leading spaces of a value were outside the quotes; trailing ones may be inside, so keep them.
    QByteArray v = item.mid(eq + 1);
    while (v.startsWith(' ') || v.startsWith('\t')) v.remove(0, 1);
    result.params.append({item.left(eq).trimmed().toLower(), v});
  }
  return result;
}

QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name) {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

RecordedPart parsePart(const QByteArray& head, const QByteArray& bytes) {
  QList<QPair<QByteArray, QByteArray>> headers;
  for (const QByteArray& line : head.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  RecordedPart part;
  part.bytes = bytes;
  const HeaderValue disposition = parseHeaderValue(headerOf(headers, "Content-Disposition"));
  part.name = presentText(disposition.param("name"));
  if (disposition.has("filename")) part.fileName = presentText(disposition.param("filename"));
  const QByteArray contentType = headerOf(headers, "Content-Type");
  if (!contentType.isNull()) part.contentType = presentText(contentType);
  return part;
}

void answer(QHttpServerResponder& responder, const ScriptedReply& reply, bool head) {
  // A reply to HEAD has headers only: bytes after them would be read as the start of the next
  // response on a kept-alive connection.
  const QByteArray body = head ? QByteArray() : reply.body;
  const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.status);
  if (reply.contentType.isEmpty())
    responder.write(body, QHttpServerResponder::HeaderList{}, status);
  else
    responder.write(body, {{QByteArrayLiteral("Content-Type"), reply.contentType}}, status);
}

}  // namespace

QList<QPair<QString, QString>> decodeFormBody(const QByteArray& body) {
  QList<QPair<QString, QString>> fields;
  for (const QByteArray& pair : body.split('&')) {
    if (pair.isEmpty()) continue;  // PHP skips "a=1&&b=2"'s empty item
    const qsizetype eq = pair.indexOf('=');
    if (eq < 0)
      fields.append({phpUrlDecode(pair), QString(QLatin1String(""))});
    else
      fields.append({phpUrlDecode(pair.left(eq)), phpUrlDecode(pair.mid(eq + 1))});
  }
  return fields;
}

QList<RecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
  const HeaderValue type = parseHeaderValue(contentType);
  const QByteArray boundary = type.param("boundary");
  if (!type.token.startsWith("multipart/") || boundary.isEmpty()) return {};

  const QByteArray delimiter = "--" + boundary;
  const QByteArray nextDelimiter = "\r\n" + delimiter;
  qsizetype pos = 0;
  if (!body.startsWith(delimiter)) {  // skip a preamble
    pos = body.indexOf(nextDelimiter);
    if (pos < 0) return {};
    pos += 2;
  }
  QList<RecordedPart> parts;
  while (true) {
    pos += delimiter.size();
    if (body.mid(pos, 2) == "--") break;  // the closing delimiter
    const qsizetype lineEnd = body.indexOf("\r\n", pos);
    if (lineEnd < 0) break;
    const qsizetype headStart = lineEnd + 2;
    // A part without headers has its empty line right after the delimiter.
    const qsizetype headEnd =
        body.mid(headStart, 2) == "\r\n" ? headStart : body.indexOf("\r\n\r\n", headStart);
    if (headEnd < 0) break;
    const qsizetype bytesStart = headEnd + (headEnd == headStart ? 2 : 4);
    const qsizetype bytesEnd = body.indexOf(nextDelimiter, bytesStart);
    if (bytesEnd < 0) break;  // truncated: the part never ended
    parts.append(
        parsePart(body.mid(headStart, headEnd - headStart), body.mid(bytesStart, bytesEnd - bytesStart)));
    pos = bytesEnd + 2;
  }
  return parts;
}

QString RecordedRequest::field(const QString& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

QStringList RecordedRequest::fieldNames() const {
  QStringList names;
  for (const auto& field : fields) names.append(field.first);
  return names;
}

const RecordedPart* RecordedRequest::part(const QString& name) const {
  for (const RecordedPart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

QByteArray RecordedRequest::header(const QByteArray& name) const { return headerOf(headers, name); }

ScriptedReply ScriptedReply::json(const QByteArray& body, int status) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = body;
  return reply;
}

class FakeBackend::Server final : public QAbstractHttpServer {
 public:
  explicit Server(FakeBackend* owner) : QAbstractHttpServer(owner), m_owner(owner) {}

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    m_owner->serve(record(request), makeResponder(request, socket), socket);
    return true;
  }

  // Not reached: handleRequest takes every request.
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

 private:
  static RecordedRequest record(const QHttpServerRequest& request) {
    RecordedRequest r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.headers = request.headers();
    r.body = request.body();
    const QByteArray contentType = headerOf(r.headers, "Content-Type");
    r.contentType = QString::fromUtf8(contentType);
    const QByteArray mediaType = parseHeaderValue(contentType).token;
    if (mediaType == "application/x-www-form-urlencoded") {
      r.fields = decodeFormBody(r.body);
    } else if (mediaType == "multipart/form-data") {
      r.parts = parseMultipart(contentType, r.body);
      for (const RecordedPart& part : r.parts)
        if (part.fileName.isNull()) r.fields.append({part.name, presentText(part.bytes)});
    }
    return r;
  }

  FakeBackend* m_owner;
};

struct FakeBackend::PendingReply {
  QHttpServerResponder responder;
  QPointer<QTcpSocket> socket;
  ScriptedReply reply;
  bool head;
  qint64 sent = 0;  // of the body, when it leaves piece by piece
  QMetaObject::Connection written;
};

FakeBackend::FakeBackend(QObject* parent) : FakeBackend(QHostAddress(QHostAddress::LocalHost), 0, parent) {
  if (!isListening()) qFatal("FakeBackend: cannot listen on 127.0.0.1: %s", qPrintable(m_error));
}

FakeBackend::FakeBackend(const QHostAddress& address, quint16 port, QObject* parent)
    : QObject(parent), m_server(new Server(this)), m_address(address) {
  // Our own listening socket rather than QAbstractHttpServer::listen(), which keeps the reason a
  // fixed port could not be had to itself.
  auto* tcp = new QTcpServer(m_server);
  if (tcp->listen(address, port)) {
    m_server->bind(tcp);
    m_port = tcp->serverPort();
  } else {
    m_error = tcp->errorString();
    delete tcp;
  }
}

FakeBackend::~FakeBackend() {
  stopWorker();
  // The responders go before the server and its sockets do.
  m_choosing.clear();
  m_pending.clear();
  m_held.clear();
  for (const std::shared_ptr<PendingReply>& p : std::as_const(m_streaming)) QObject::disconnect(p->written);
  m_streaming.clear();
}

QUrl FakeBackend::baseUrl() const {
  // A backend on every address is reached on loopback.
  QString host = m_address.toString();
  if (m_address == QHostAddress::Any || m_address == QHostAddress::AnyIPv4)
    host = QStringLiteral("127.0.0.1");
  else if (m_address == QHostAddress::AnyIPv6)
    host = QStringLiteral("::1");
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host);
  url.setPort(m_port);
  return url;
}

quint16 FakeBackend::port() const { return m_port; }

void FakeBackend::script(const QString& path, ScriptedReply reply) {
  scriptSequence(path, {std::move(reply)});
}

void FakeBackend::scriptSequence(const QString& path, QList<ScriptedReply> replies) {
  const QMutexLocker locker(&m_repliesLock);
  if (replies.isEmpty())
    m_scripts.remove(path);
  else
    m_scripts.insert(path, Sequence{std::move(replies), 0});
}

void FakeBackend::handle(const QString& path, Handler handler) {
  const QMutexLocker locker(&m_repliesLock);
  if (handler)
    m_handlers.insert(path, std::move(handler));
  else
    m_handlers.remove(path);
}

void FakeBackend::scriptHead(ScriptedReply reply) { m_head = std::move(reply); }

void FakeBackend::setFallback(ScriptedReply reply) {
  const QMutexLocker locker(&m_repliesLock);
  m_fallback = std::move(reply);
}

const QList<RecordedRequest>& FakeBackend::requests() const { return m_requests; }

QList<RecordedRequest> FakeBackend::requestsTo(const QString& path) const {
  QList<RecordedRequest> matching;
  for (const RecordedRequest& r : m_requests)
    if (r.path == path) matching.append(r);
  return matching;
}

int FakeBackend::count(const QString& path) const {
  return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                           [&](const RecordedRequest& r) { return r.path == path; }));
}

void FakeBackend::clear() { m_requests.clear(); }

int FakeBackend::releaseHeld() {
  const QList<std::shared_ptr<PendingReply>> held = std::exchange(m_held, {});
  for (const std::shared_ptr<PendingReply>& p : held) deliver(p);
  return int(held.size());
}

int FakeBackend::heldCount() const { return int(m_held.size()); }

void FakeBackend::answerOnWorker() {
  if (m_worker) return;
  m_workerStopping = false;
  m_worker = new QThread(this);
  m_worker->setObjectName(QStringLiteral("fake backend replies"));
  m_workerContext = new QObject;
  m_workerContext->moveToThread(m_worker);
  connect(m_worker, &QThread::finished, m_workerContext, &QObject::deleteLater);
  m_worker->start();
}

void FakeBackend::stopWorker() {
  if (!m_worker) return;
  // The requests still queued see the flag and leave their replies unchosen.
  m_workerStopping = true;
  m_worker->quit();
  m_worker->wait();
  // The context went with its thread (deleted as the thread finished).
  m_workerContext = nullptr;
  delete m_worker;
  m_worker = nullptr;
  m_choosing.clear();
}

void FakeBackend::stopListening() {
  for (QTcpServer* server : m_server->servers()) server->close();
  m_choosing.clear();
  m_pending.clear();
  m_held.clear();
  for (const std::shared_ptr<PendingReply>& p : std::as_const(m_streaming)) QObject::disconnect(p->written);
  m_streaming.clear();
  // The accepted connections live below the server object; closing them makes a kept-alive client
  // connection fail over to a new one, which is then refused.
  for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>()) socket->abort();
}

ScriptedReply FakeBackend::nextReply(const RecordedRequest& request) {
  if (request.method == QLatin1String("HEAD")) return m_head;
  Handler handler;
  {
    const QMutexLocker locker(&m_repliesLock);
    if (const auto found = m_handlers.constFind(request.path); found != m_handlers.cend()) {
      // A copy, run without the lock: the handler may replace itself (or clear every handler, or
      // serve a new path) while it runs.
      handler = found.value();
    } else {
      const auto it = m_scripts.find(request.path);
      if (it == m_scripts.end()) return m_fallback;
      Sequence& sequence = it.value();
      const ScriptedReply reply = sequence.replies.at(sequence.next);
      if (sequence.next + 1 < sequence.replies.size()) ++sequence.next;
      return reply;
    }
  }
  try {
    return handler(request);
  } catch (const std::exception& error) {
    qCWarning(lcFakeBackend) << "the handler of" << request.path << "failed:" << error.what();
    return ScriptedReply::json(R"({"status":"fail"})", 500);
  }
}

void FakeBackend::serve(const RecordedRequest& request, QHttpServerResponder&& responder,
                        QTcpSocket* socket) {
  m_requests.append(request);
  QPointer<QTcpSocket> guard(socket);
  // A copy, not the list's element: a receiver may clear() the list.
  emit requestReceived(request);
  const bool head = request.method == QLatin1String("HEAD");
  auto pending = std::make_shared<PendingReply>(PendingReply{std::move(responder), guard, {}, head});
  // Chosen after the signal, so that a receiver may still script the reply to this very request.
  if (head || !m_worker) {
    pending->reply = nextReply(request);
    dispatch(pending);
    return;
  }
  m_choosing.append(pending);
  // One worker, so the replies are chosen in the order the requests came; each comes back to this
  // thread, where its socket lives, in that order too.
  QMetaObject::invokeMethod(
      m_workerContext,
      [this, request, weak = std::weak_ptr<PendingReply>(pending)] {
        if (m_workerStopping) return;
        ScriptedReply reply = nextReply(request);
        QMetaObject::invokeMethod(
            this,
            [this, weak, reply = std::move(reply)]() mutable {
              const std::shared_ptr<PendingReply> p = weak.lock();
              if (!p) return;  // dropped by stopListening()
              m_choosing.removeOne(p);
              p->reply = std::move(reply);
              dispatch(p);
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void FakeBackend::dispatch(const std::shared_ptr<PendingReply>& pending) {
  if (pending->reply.held) {
    m_held.append(pending);
    return;
  }
  if (pending->reply.delayMs <= 0) {
    deliver(pending);
    return;
  }
  m_pending.append(pending);
  QTimer::singleShot(pending->reply.delayMs, this, [this, weak = std::weak_ptr<PendingReply>(pending)] {
    const std::shared_ptr<PendingReply> p = weak.lock();
    if (!p) return;  // dropped by stopListening()
    m_pending.removeOne(p);
    deliver(p);
  });
}

void FakeBackend::deliver(const std::shared_ptr<PendingReply>& p) {
  if (!p->socket || p->socket->state() != QAbstractSocket::ConnectedState) return;
  const ScriptedReply& reply = p->reply;
  if (p->head || (reply.framing == ScriptedReply::Framing::Length && reply.pieceBytes <= 0)) {
    answer(p->responder, reply, p->head);
    return;
  }
  p->responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
  if (!reply.contentType.isEmpty()) p->responder.writeHeader("Content-Type", reply.contentType);
  switch (reply.framing) {
    case ScriptedReply::Framing::Length:
      p->responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
      break;
    case ScriptedReply::Framing::Chunked:
      p->responder.writeHeader("Transfer-Encoding", "chunked");
      break;
    case ScriptedReply::Framing::Close:
      p->responder.writeHeader("Connection", "close");
      break;
  }
  m_streaming.append(p);
  // The next piece once the socket has handed the last one to the system.
  p->written =
      connect(p->socket, &QTcpSocket::bytesWritten, this, [this, weak = std::weak_ptr<PendingReply>(p)] {
        const std::shared_ptr<PendingReply> pending = weak.lock();
        if (pending && pending->socket && pending->socket->bytesToWrite() == 0) sendNextPiece(pending);
      });
  sendNextPiece(p);
}

void FakeBackend::sendNextPiece(const std::shared_ptr<PendingReply>& p) {
  const ScriptedReply& reply = p->reply;
  const qint64 total = reply.body.size();
  const qint64 piece = reply.pieceBytes > 0 ? reply.pieceBytes : total;
  const bool chunked = reply.framing == ScriptedReply::Framing::Chunked;
  if (p->sent < total) {
    const qint64 size = qMin(piece, total - p->sent);
    const QByteArray bytes = reply.body.mid(p->sent, size);
    p->sent += size;
    if (chunked)
      p->responder.writeBody(QByteArray::number(size, 16) + "\r\n" + bytes + "\r\n");
    else
      p->responder.writeBody(bytes);
    return;
  }
  // Everything has left: the end of the body, told as its framing tells it.
  QObject::disconnect(p->written);
  if (chunked) p->responder.writeBody(QByteArrayLiteral("0\r\n\r\n"));
  if (total == 0 && !chunked) p->responder.writeBody(QByteArray());
  if (reply.framing == ScriptedReply::Framing::Close && p->socket) p->socket->disconnectFromHost();
  m_streaming.removeOne(p);
}

}  // namespace testing_support
