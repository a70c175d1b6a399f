/*
 * Works out the databases folder at each request, makes sure it exists and replies with its path.
 */
#include "plugins/sqlite/sqlite_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "engine/private_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace sqlite_plugin {

void registerWith(engine::Channels& channels, QString folder) {
  channels.setHandler(
      engine::plugin_channels::kSqlite, [folder = std::move(folder)](const QString& method, const QVariant&,
                                                                     const engine::ChannelReply& reply) {
        if (method != QLatin1String("getDatabasesPath")) return reply.notImplemented();
        QString path = folder;
        if (path.isEmpty()) {
          const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
          // An empty base has to leave the path empty: QDir("") means the current directory, so
          // "databases" would otherwise be made wherever the program was started.
          if (!base.isEmpty()) path = QDir(base).absoluteFilePath(QStringLiteral("databases"));
        }
        // The folder is made before the reply, so a caller can open a database in the returned
        // path straight away.
        if (path.isEmpty() || !engine::makePrivateFolder(path))
          return reply.error(QStringLiteral("unavailable"), QStringLiteral("no folder for databases"));
        reply.success(path);
      });
}

}  // namespace sqlite_plugin
