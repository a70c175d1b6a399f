#pragma once

#include "platform/net/form_body.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace platform {

// What came back from one exchange. An answer counts as received when any HTTP status arrived,
// whatever Qt's own error code says about it (a 404 is an answer).
struct HttpReply {
  bool answered = false;
  int status = 0;
  QByteArray body;
  QByteArray contentType;
  QString errorText;  // why no answer arrived

  // The body as text in the character set the content type names; with none named, UTF-8 when the
  // bytes are valid UTF-8 (the backend sends Arabic names that way), else Latin-1.
  QString text() const;
  // The same text as UTF-8 bytes, without a conversion when the body already is UTF-8.
  QByteArray utf8() const;
};

// A file part of a multipart post: read from `path` when given, else `bytes`.
struct FilePart {
  QString name;
  QString fileName;
  QString path;
  QByteArray bytes;
  QByteArray contentType = "application/octet-stream";
};

struct GatewayOptions {
  int probeTimeoutMs = 5000;
  // A post or transfer fails when no byte moves for this long; a slow upload that still moves is not cut.
  int inactivityTimeoutMs = 30000;
};

// <base>/API2/upload/<folder>/<file>, the file name as one percent-encoded path segment. A name
// that is no file of the folder ("", "." or "..", which address the folder or the one above it)
// gives no address (an empty QUrl), which nothing fetches.
QUrl uploadedFileAddress(const QUrl& base, const QString& folder, const QString& fileName);

// The one way to the backend: it owns the base address, the single network manager of the run, the
// reachability probe, the time limits and what is logged (addresses and statuses, never bodies:
// passwords pass through here). No cookies are kept or sent, no redirect is followed, TLS is always
// verified.
class HttpGateway : public QObject {
  Q_OBJECT
 public:
  explicit HttpGateway(QUrl base, GatewayOptions options = {}, QObject* parent = nullptr);
  ~HttpGateway() override;

  const QUrl& base() const { return m_base; }
  // <base>/API2/<path>
  QUrl endpoint(const QString& path) const;
  // uploadedFileAddress under this gateway's base.
  QUrl uploadedFile(const QString& folder, const QString& fileName) const;

  // One HEAD request to the base address: true when any HTTP status from 100 to 599 arrives within
  // the probe's limit. Never throws.
  QCoro::Task<bool> probe();

  // `answerWithinMs` above 0 replaces the inactivity limit for this post: the exchange may then take
  // that long in all, however long the server stays silent before it answers.
  QCoro::Task<HttpReply> postForm(QUrl url, FormFields fields, int answerWithinMs = 0);

  using Progress = std::function<void(qint64 done, qint64 total)>;
  // Text fields first, in order, then the files in order.
  QCoro::Task<HttpReply> postMultipart(QUrl url, FormFields fields, QList<FilePart> files,
                                       Progress onSend = {}, Progress onReceive = {});

  // A GET of `url` (an uploaded file), the body kept in memory; `onReceive` gets the bytes received
  // and the total (-1 while unknown).
  QCoro::Task<HttpReply> get(QUrl url, Progress onReceive = {});

  QNetworkAccessManager* manager() const { return m_manager; }

 private:
  QNetworkRequest request(const QUrl& url) const;
  QCoro::Task<HttpReply> finish(QNetworkReply* reply, const char* method = "POST");

  QUrl m_base;
  GatewayOptions m_options;
  QNetworkAccessManager* m_manager;
};

// A name or file name as it stands between the quotes of a multipart part's header: quotes and line
// breaks escaped the way browsers do (%22, %0D, %0A), and a backslash as %5C, since a PHP backend
// reads a backslash before a quote as an escape and would run a name ending in one into the
// closing quote.
QByteArray multipartFileName(const QString& fileName);
// The Content-Disposition of a part: `name`, and `fileName` when the part is a file.
QByteArray multipartDisposition(const QString& name, const std::optional<QString>& fileName);

}  // namespace platform
