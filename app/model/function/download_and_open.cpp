#include "model/function/download_and_open.h"

#include "app_host.h"
#include "control/myservice/session.h"
#include "model/class/app_exception.h"
#include "model/function/app_files.h"
#include "model/function/snackexception.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "engine/private_folder.h"
#include "platform/net/http_gateway.h"
#include "platform/tasks/on_worker.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDownloads, "velmora.downloads")

bool isSafeDownloadName(const QString& fileName) {
  if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) return false;
  for (const QChar c : fileName)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
  // Only invoices' PDFs are handed to the desktop: a name the backend chose must not pick the
  // application that runs (a script, a desktop entry).
  return fileName.size() > 4 && fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

namespace {
const QString kDownloads = QStringLiteral("downloads");

QCoro::Task<QString> documentsFolder(QPointer<AppHost> host) {
  const engine::ChannelResult base = co_await host->channels().call(
      engine::plugin_channels::kPathProvider, QStringLiteral("getApplicationDocumentsDirectory"));
  AppHost::alive(host);
  if (!base.ok || base.value.toString().isEmpty())
    throw AppException(QStringLiteral("there is no documents folder: ") + base.errorMessage);
  co_return base.value.toString();
}

// A session value as one folder name: percent-encoded, the dot too, so that it is never "." or ".."
// nor holds a separator.
QString folderName(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArray(), QByteArrayLiteral(".")));
}

// The signed-in user's own download folder, <documents>/downloads/<tenant>/<user id>: a document
// kept for one user of one firm is never the one another user, or the same id at another firm, is
// shown under the same name.
QCoro::Task<QString> downloadFolder(QPointer<AppHost> host) {
  const Session session(*host);
  const QString tenant = session.company().orEmpty();
  const QString user = session.id().orEmpty();
  if (tenant.isEmpty() || user.isEmpty()) throw AppException(QStringLiteral("nobody is signed in"));
  const QString documents = co_await documentsFolder(host);
  const QString folder =
      QDir(documents).absoluteFilePath(kDownloads + u'/' + folderName(tenant) + u'/' + folderName(user));
  if (!engine::makePrivateFolder(folder))
    throw AppException(QStringLiteral("the download folder cannot be made"));
  co_return folder;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw AppException(QStringLiteral("the file cannot be written: ") + file.errorString());
}
}  // namespace

QCoro::Task<> downloadAndOpenFile(AppHost& hostRef, QString folder, QString fileName,
                                  std::function<void(double)> onProgress) {
  const QPointer<AppHost> host(&hostRef);
  if (!isSafeDownloadName(fileName)) throw AppException(QStringLiteral("not a PDF file name: ") + fileName);
  const QString downloads = co_await downloadFolder(host);
  const QString path = QDir(downloads).filePath(fileName);
  if (!QFileInfo(path).isFile()) {
    const platform::HttpGateway::Progress progress = [onProgress](qint64 done, qint64 total) {
      if (total > 0 && onProgress) onProgress(double(done) / double(total));
    };
    const QUrl url = host->gateway().uploadedFile(folder, fileName);
    const platform::HttpReply reply = co_await host->gateway().get(url, progress);
    AppHost::alive(host);
    if (!reply.answered || reply.status != 200)
      throw AppException(QStringLiteral("the download failed: %1")
                             .arg(reply.answered ? QString::number(reply.status) : reply.errorText));
    writeWhole(path, reply.body);
  }
  co_await openFileWithDesktop(*host, path);
}

QCoro::Task<> openWithMarks(AppHost& hostRef, QPointer<platform::Controller> owner, QSet<QString>* marks,
                            platform::Observable<double>* progress, QString folder, QString fileName) {
  if (!owner || marks->contains(fileName)) co_return;
  const QPointer<AppHost> host(&hostRef);
  marks->insert(fileName);
  owner->update();
  const std::function<void(double)> onProgress = [owner, progress](double share) {
    if (owner) progress->set(share);
  };
  bool failed = false;
  try {
    co_await downloadAndOpenFile(*host, folder, fileName, onProgress);
  } catch (const std::exception& error) {
    qCInfo(lcDownloads) << "the file did not open:" << error.what();
    failed = true;
  }
  if (!host) co_return;
  if (failed) snackException(*host, QStringLiteral("Failed to open file, Please try again later"));
  if (!owner) co_return;
  marks->remove(fileName);
  progress->set(0.0);
  owner->update();
}

QCoro::Task<bool> forgetDownloadedFiles(AppHost& hostRef) {
  const QPointer<AppHost> host(&hostRef);
  const QString documents = co_await documentsFolder(host);
  const QString folder = QDir(documents).absoluteFilePath(kDownloads);
  // Every user's and firm's, and what older builds kept straight in the folder: whoever signs in
  // next finds none of them.
  const std::function<bool()> remove = [folder] {
    QDir downloads(folder);
    return !downloads.exists() || downloads.removeRecursively();
  };
  const bool removed = co_await platform::onWorker<bool>(remove);
  if (!removed)
    qCWarning(lcDownloads).noquote() << "the downloaded files could not all be removed from" << folder;
  co_return removed;
}
