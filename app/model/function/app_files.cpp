/*
 * Reaches the runner's plugins over the host's channels to find a temporary folder, pick files and
 * open them, and builds PDFs from pictures. Each plugin call is a coroutine that keeps a QPointer
 * to the host, checks it after the await, and turns a failed answer into an AppException. A PDF is
 * made by first getting the private folder and then combining the pictures into a file there; the
 * path returned can be passed on to openFileWithDesktop.
 */
#include "model/function/app_files.h"

#include "app_host.h"
#include "model/class/app_exception.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "engine/private_folder.h"
#include "platform/pdf/pictures_pdf.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
const QStringList kPictureExtensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                     QStringLiteral("jpg"), QStringLiteral("png")};

// One of these bits is enough to make a folder not private: mode 0700 passes, 0750 does not.
const QFile::Permissions kOthersBits = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The channel arguments are QVariants, so each text is wrapped in one.
QVariantList texts(const QStringList& list) {
  QVariantList items;
  for (const QString& text : list) items << text;
  return items;
}

// The picker's arguments, built outside the coroutine (GCC 12 and brace lists in coroutines).
QVariantMap pickerArguments(const QStringList& extensions, bool multiple) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("type"), QStringLiteral("custom"));
  arguments.insert(QStringLiteral("allowedExtensions"), texts(extensions));
  arguments.insert(QStringLiteral("allowMultiple"), multiple);
  return arguments;
}

QStringList pathsOf(const QList<PickedFile>& files) {
  QStringList paths;
  for (const PickedFile& file : files) paths << file.path;
  return paths;
}

QVariantMap pathArgument(const QString& path) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("path"), path);
  return arguments;
}
}  // namespace

QCoro::Task<QString> applicationTemporaryFolder(AppHost& hostRef) {
  // The host can be destroyed while the coroutine is suspended; the reference cannot show that,
  // but the QPointer turns null.
  const QPointer<AppHost> host(&hostRef);
  const engine::ChannelResult base = co_await hostRef.channels().call(
      engine::plugin_channels::kPathProvider, QStringLiteral("getTemporaryDirectory"));
  AppHost::alive(host);
  if (!base.ok || base.value.toString().isEmpty())
    throw AppException(QStringLiteral("there is no temporary folder: ") + base.errorMessage);
  const QString folder = QDir(base.value.toString()).absoluteFilePath(QStringLiteral("files"));
  if (!engine::makePrivateFolder(folder))
    throw AppException(QStringLiteral("the temporary folder cannot be made"));
  // A folder another user made beforehand keeps its owner and mode whatever we ask.
  const QFileInfo made(folder);
  // The link test is needed on its own, because QFileInfo reports the owner and permissions of a
  // link's target, not of the link.
  if (made.isSymLink() || made.ownerId() != ::getuid() || (made.permissions() & kOthersBits))
    throw AppException(QStringLiteral("the temporary folder is not private"));
  co_return folder;
}

// The extensions are taken by value, so they live in the coroutine's frame whatever happens to the
// caller's list during the await.
QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(AppHost& hostRef, QStringList extensions,
                                                        bool multiple) {
  const QPointer<AppHost> host(&hostRef);
  const QVariantMap arguments = pickerArguments(extensions, multiple);
  const engine::ChannelResult answer = co_await hostRef.channels().call(
      engine::plugin_channels::kFilePicker, QStringLiteral("pickFiles"), arguments);
  AppHost::alive(host);
  if (!answer.ok)
    throw AppException(QStringLiteral("the file picker cannot be opened: ") + answer.errorMessage);
  // No value means the user cancelled, which callers can tell apart from an empty list, the result
  // when no entry had a path.
  if (answer.value.isNull() || !answer.value.isValid()) co_return std::nullopt;
  QList<PickedFile> files;
  for (const QVariant& entry : answer.value.toList()) {
    const QVariantMap file = entry.toMap();
    PickedFile picked;
    picked.path = file.value(QStringLiteral("path")).toString();
    picked.name = file.value(QStringLiteral("name")).toString();
    picked.size = file.value(QStringLiteral("size")).toLongLong();
    // An entry without a path cannot be read later, so it is left out rather than failing the
    // whole pick.
    if (picked.path.isEmpty()) continue;
    // A path ending in "/scan.png" gives the name "scan.png".
    if (picked.name.isEmpty()) picked.name = QFileInfo(picked.path).fileName();
    files << picked;
  }
  co_return files;
}

// Not a coroutine itself: it passes on the task of pickFiles, with its errors and its nullopt on
// cancel.
QCoro::Task<std::optional<QList<PickedFile>>> pickPictures(AppHost& host) {
  return pickFiles(host, kPictureExtensions, true);
}

QCoro::Task<QString> picturesToTemporaryPdf(AppHost& hostRef, QList<PickedFile> pictures, QString fileName) {
  const QPointer<AppHost> host(&hostRef);
  const QString folder = co_await applicationTemporaryFolder(hostRef);
  AppHost::alive(host);
  // Named before the await: GCC 12 may destroy temporaries of a co_await expression twice.
  const QString target = QDir(folder).filePath(fileName);
  const QStringList paths = pathsOf(pictures);
  const platform::PicturesPdfLayout layout;
  // The host is not used after this await, so it needs no further check; an error from the
  // combining passes through to the caller.
  const platform::PicturesPdf pdf = co_await platform::combinePicturesToPdf(paths, target, layout);
  co_return pdf.path;
}

QCoro::Task<> openFileWithDesktop(AppHost& hostRef, QString path) {
  const QPointer<AppHost> host(&hostRef);
  const QVariantMap arguments = pathArgument(path);
  const engine::ChannelResult answer =
      co_await hostRef.channels().call(engine::plugin_channels::kOpenFile, QStringLiteral("open"), arguments);
  AppHost::alive(host);
  if (!answer.ok) throw AppException(answer.errorMessage);
  const QVariantMap result = answer.value.toMap();
  // The call can succeed although the file did not open: the outcome is in the answer's "type". A
  // missing type reads as an empty text and so counts as a failure too.
  if (result.value(QStringLiteral("type")).toString() != QLatin1String("done"))
    throw AppException(result.value(QStringLiteral("message")).toString());
}
