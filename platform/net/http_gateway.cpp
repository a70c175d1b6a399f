/*
 * Runs the exchanges with the backend as coroutines on one network manager. The posts and the GET
 * build their request with request(), start it and pass the reply to finish(), which waits for the
 * body, decides whether it counts as an answer and frees the reply. The probe awaits its own
 * reply, since only the status matters there. Failures come back as an HttpReply with `answered`
 * false and an error text. The replies belong to the manager and the manager to the gateway, so
 * the gateway has to outlive a running exchange.
 */
#include "platform/net/http_gateway.h"

#include "platform/net/reply_body_reader.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcHttp, "velmora.http")

namespace platform {

namespace {
// Keeps no cookie and offers none.
class NoCookies : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The parameter name matches in any case and the value keeps its own: `text/html; Charset="UTF-8"`
// gives `UTF-8`. Without a charset the result is empty, which callers take as "not named".
QByteArray charsetOf(const QByteArray& contentType) {
  for (const QByteArray& piece : contentType.split(';')) {
    const QByteArray item = piece.trimmed();
    if (item.toLower().startsWith("charset=")) {
      QByteArray value = item.mid(8).trimmed();
      if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
      return value;
    }
  }
  return {};
}
// Ends the exchange when it has not finished within `ms`, however much or little has moved.
void abortAfter(QNetworkReply* reply, int ms) {
  // With the reply as context the timer dies with it, so the lambda cannot run on a deleted reply.
  // A coarse timer may be off by 5%.
  QTimer::singleShot(ms, Qt::PreciseTimer, reply, [reply] {
    if (reply->isRunning()) reply->abort();
  });
}
}  // namespace

QString HttpReply::text() const {
  const QByteArray charset = charsetOf(contentType);
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.constData());
    // A charset name Qt does not know falls through to the same guess as no name at all.
    if (decoder.isValid()) return decoder.decode(body);
  }
  return body.isValidUtf8() ? QString::fromUtf8(body) : QString::fromLatin1(body);
}

QByteArray HttpReply::utf8() const {
  const QByteArray charset = charsetOf(contentType).toLower();
  // Bytes labelled UTF-8 that are not valid go through text() instead, so the result is valid
  // UTF-8 in either case.
  if ((charset.isEmpty() || charset == "utf-8" || charset == "utf8") && body.isValidUtf8()) return body;
  return text().toUtf8();
}

QByteArray multipartFileName(const QString& fileName) {
  // No replacement brings in a character that a later one looks for, so their order is free:
  // `a"b\` becomes `a%22b%5C`.
  QByteArray name = fileName.toUtf8();
  name.replace('"', "%22");
  name.replace('\\', "%5C");
  name.replace('\r', "%0D");
  name.replace('\n', "%0A");
  return name;
}

QByteArray multipartDisposition(const QString& name, const std::optional<QString>& fileName) {
  QByteArray disposition = "form-data; name=\"" + multipartFileName(name) + '"';
  // A file name that is present but empty still writes `filename=""`; only nullopt makes the part
  // a plain text field.
  if (fileName) disposition += "; filename=\"" + multipartFileName(*fileName) + '"';
  return disposition;
}

HttpGateway::HttpGateway(QUrl base, GatewayOptions options, QObject* parent)
    : QObject(parent),
      m_base(std::move(base)),
      m_options(options),
      m_manager(new QNetworkAccessManager(this)) {
  // Set on the manager as well as in request(), because manager() hands it out and requests built
  // elsewhere would otherwise get Qt's defaults.
  m_manager->setCookieJar(new NoCookies(m_manager));
  m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpGateway::~HttpGateway() = default;

QUrl HttpGateway::endpoint(const QString& path) const {
  // path() and setPath() work on decoded text here, so `path` is passed unencoded: a "%" in it
  // goes out as "%25". A base path of `/shop/` and `list.php` give `/shop/API2/list.php`.
  QUrl url = m_base;
  QString prefix = url.path();
  if (prefix.endsWith(u'/')) prefix.chop(1);
  url.setPath(prefix + QStringLiteral("/API2/") + path);
  return url;
}

QUrl uploadedFileAddress(const QUrl& base, const QString& folder, const QString& fileName) {
  // "." is unreserved and stays as it is in a segment: these two would climb once normalised.
  for (const QString& segment : {folder, fileName})
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return {};
  QUrl url = base;
  QString prefix = url.path(QUrl::FullyEncoded);
  if (prefix.endsWith(u'/')) prefix.chop(1);
  const QString encoded = prefix + QStringLiteral("/API2/upload/") +
                          QString::fromLatin1(QUrl::toPercentEncoding(folder)) + u'/' +
                          QString::fromLatin1(QUrl::toPercentEncoding(fileName));
  // StrictMode takes the escapes as they are; the default mode would encode their "%" again.
  // Folder `a b` and file `x/1.jpg` end in `/a%20b/x%2F1.jpg`, the slash kept inside one segment.
  url.setPath(encoded, QUrl::StrictMode);
  return url;
}

QUrl HttpGateway::uploadedFile(const QString& folder, const QString& fileName) const {
  return uploadedFileAddress(m_base, folder, fileName);
}

QNetworkRequest HttpGateway::request(const QUrl& url) const {
  QNetworkRequest request(url);
  // Counts silence, not total time. A caller that wants a total limit sets this to 0, which turns
  // it off, and arms abortAfter() on the reply.
  request.setTransferTimeout(m_options.inactivityTimeoutMs);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  return request;
}

QCoro::Task<bool> HttpGateway::probe() {
  QNetworkRequest head = request(m_base);
  // Qt's own transfer timer is coarse and could fire up to 5% early: the precise one below rules.
  head.setTransferTimeout(0);
  QNetworkReply* reply = m_manager->head(head);
  // The limit covers the whole exchange, not just silence.
  abortAfter(reply, m_options.probeTimeoutMs);
  co_await reply;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Deletion waits for the event loop, so the reply can still be read below as long as no co_await
  // comes between.
  reply->deleteLater();
  // With no status the attribute is invalid and toInt() gives 0, hence unreachable; a 404 or 500
  // still proves the backend is there.
  const bool reachable = status >= 100 && status <= 599;
  if (!reachable) qCInfo(lcHttp).noquote() << "backend unreachable:" << reply->errorString();
  co_return reachable;
}

QCoro::Task<HttpReply> HttpGateway::finish(QNetworkReply* reply, const char* method) {
  // The body is taken as it comes, a piece a turn, rather than copied out whole at the end: a list
  // reply of tens of megabytes would be one long turn of the UI thread.
  auto* body = new ReplyBodyReader(reply);
  // The check comes first because a signal given before the wait begins would not be seen by it.
  if (!body->isComplete()) co_await qCoro(body, &ReplyBodyReader::complete);
  HttpReply result;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A status followed by a broken exchange (the connection reset or closed before the whole body, or
  // silent past the limit) is no answer: what came of its body is cut short. Errors of the content,
  // of the protocol and of the server are what a status says; they count as answers.
  const QNetworkReply::NetworkError error = reply->error();
  // Relies on the order of Qt's enum: connection and proxy errors lie below ContentAccessDenied
  // (201), and ProtocolFailure (399) lies above it, so it is named. A 404 (error 203) is an
  // answer; a 200 followed by a reset (error 2) is not.
  const bool broken = error != QNetworkReply::NoError &&
                      (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
  result.answered = status.isValid() && status.toInt() > 0 && !broken;
  // Filled in even for a broken exchange, so a status of 200 can stand beside `answered` false:
  // test `answered` first.
  result.status = status.toInt();
  result.body = body->takeBody();  // an aborted exchange has nothing to read
  result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  if (!result.answered) result.errorText = reply->errorString();
  qCDebug(lcHttp).noquote() << method << reply->url().toDisplayString(QUrl::RemoveQuery) << "->"
                            << (result.answered ? QString::number(result.status) : result.errorText);
  reply->deleteLater();
  co_return result;
}

QCoro::Task<HttpReply> HttpGateway::postForm(QUrl url, FormFields fields, int answerWithinMs) {
  QNetworkRequest post = request(url);
  post.setHeader(QNetworkRequest::ContentTypeHeader,
                 QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
  // Both limits together would let the shorter one win: with 120000 asked for and 30000 of allowed
  // silence, a server thinking for 40 seconds would be cut off.
  if (answerWithinMs > 0) post.setTransferTimeout(0);
  QNetworkReply* reply = m_manager->post(post, encodeFormBody(fields));
  if (answerWithinMs > 0) abortAfter(reply, answerWithinMs);
  co_return co_await finish(reply);
}

QCoro::Task<HttpReply> HttpGateway::postMultipart(QUrl url, FormFields fields, QList<FilePart> files,
                                                  Progress onSend, Progress onReceive) {
  auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& [key, value] : fields) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, multipartDisposition(key, std::nullopt));
    part.setBody(value.toUtf8());
    multipart->append(part);
  }
  QString missing;
  for (const FilePart& file : files) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, multipartDisposition(file.name, file.fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
    if (!file.path.isEmpty()) {
      // setBodyDevice() does not take ownership and reads during the upload, so the file must stay
      // open until then; as a child of the multipart it is closed and freed with it.
      auto* device = new QFile(file.path, multipart);
      if (!device->open(QIODevice::ReadOnly)) {
        missing = QStringLiteral("cannot read %1: %2").arg(file.fileName, device->errorString());
        // One unreadable file stops the whole post before anything is sent, rather than sending it
        // with a part left out.
        break;
      }
      part.setBodyDevice(device);
    } else {
      part.setBody(file.bytes);
    }
    multipart->append(part);
  }
  if (!missing.isEmpty()) {
    // It has no parent yet, so it is deleted by hand, along with the files already opened under
    // it.
    delete multipart;
    HttpReply failed;
    failed.errorText = missing;
    co_return failed;
  }
  QNetworkReply* reply = m_manager->post(request(url), multipart);
  // The upload reads from the multipart while it runs; owned by the reply, it lives until finish()
  // lets the reply go.
  multipart->setParent(reply);
  // Calling an empty std::function throws, so the signal is connected only when a callback was
  // given.
  if (onSend)
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [onSend](qint64 done, qint64 total) { onSend(done, total); });
  if (onReceive)
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [onReceive](qint64 done, qint64 total) { onReceive(done, total); });
  co_return co_await finish(reply);
}

QCoro::Task<HttpReply> HttpGateway::get(QUrl url, Progress onReceive) {
  QNetworkReply* reply = m_manager->get(request(url));
  if (onReceive)
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [onReceive](qint64 done, qint64 total) { onReceive(done, total); });
  // The method name serves only the log line; without it finish() would report a POST.
  co_return co_await finish(reply, "GET");
}

}  // namespace platform
