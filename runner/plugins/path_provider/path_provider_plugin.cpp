#include "plugins/path_provider/path_provider_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "engine/private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace path_provider_plugin {

namespace {
// Why `path` cannot be a folder, as the user can mend it: the first part of it that is a file.
QString whyNot(const QString& path) {
  for (QString part = QDir::cleanPath(path); !part.isEmpty(); part = QFileInfo(part).path()) {
    const QFileInfo info(part);
    if (info.exists() && !info.isDir())
      return QStringLiteral(": %1 is a file").arg(QDir::toNativeSeparators(part));
    if (part == info.path()) break;
  }
  return {};
}

// The folder, made when needed; otherwise the error that names it.
QString folder(QStandardPaths::StandardLocation location, QString* error) {
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) return {};
  // The application's own folders are owner-only; the downloads folder is the user's.
  const bool own = location != QStandardPaths::DownloadLocation;
  if (!(own ? engine::makePrivateFolder(path) : QDir().mkpath(path))) {
    *error =
        QStringLiteral("the folder %1 cannot be made%2").arg(QDir::toNativeSeparators(path), whyNot(path));
    return {};
  }
  return path;
}
}  // namespace

void registerWith(engine::Channels& channels) {
  channels.setHandler(engine::plugin_channels::kPathProvider, [](const QString& method, const QVariant&,
                                                                 const engine::ChannelReply& reply) {
    QStandardPaths::StandardLocation location;
    // The documents folder of a desktop application is its own data folder: the
    // user's Documents folder is theirs.
    if (method == QLatin1String("getApplicationDocumentsDirectory"))
      location = QStandardPaths::AppDataLocation;
    else if (method == QLatin1String("getApplicationSupportDirectory"))
      location = QStandardPaths::AppLocalDataLocation;
    // The temporary folder of a desktop application is its own cache folder: the system's
    // temporary folder is shared by every local user, who could read an invoice put there or
    // plant a file under the name it is about to get.
    else if (method == QLatin1String("getTemporaryDirectory"))
      location = QStandardPaths::CacheLocation;
    else if (method == QLatin1String("getDownloadsDirectory"))
      location = QStandardPaths::DownloadLocation;
    else
      return reply.notImplemented();
    QString error;
    const QString path = folder(location, &error);
    if (path.isEmpty())
      reply.error(QStringLiteral("unavailable"),
                  error.isEmpty() ? QStringLiteral("%1 has no folder").arg(method) : error);
    else
      reply.success(path);
  });
}

}  // namespace path_provider_plugin
