/*
 * Answers "open" by checking the path, handing the file to the opener and turning the outcome into
 * a type and a message. The checks go from the argument to the disk to the desktop, and the first
 * that fails decides the answer.
 */
#include "plugins/open_file/open_file_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QDir>
#include <QFileInfo>

namespace open_file_plugin {

namespace {
QVariantMap result(const char* type, const QString& message) {
  return {{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("message"), message}};
}
}  // namespace

QVariantMap open(const QVariant& path, const UrlOpener& opener) {
  // The type is tested first because toString() would also turn a number into text. A call without
  // a "path" gives an invalid QVariant, which is refused here too.
  if (path.typeId() != QMetaType::QString || !QDir::isAbsolutePath(path.toString()))
    return result("error", QStringLiteral("\"open\" takes the absolute path of a file"));
  const QFileInfo file(path.toString());
  if (!file.isFile())
    return result("fileNotFound", QStringLiteral("the file %1 does not exist").arg(file.filePath()));
  if (!opener(QUrl::fromLocalFile(file.absoluteFilePath())))
    return result("noAppToOpen", QStringLiteral("no application opens %1").arg(file.fileName()));
  return result("done", QStringLiteral("done"));
}

void registerWith(engine::Channels& channels, UrlOpener opener) {
  channels.setHandler(engine::plugin_channels::kOpenFile,
                      [opener = std::move(opener)](const QString& method, const QVariant& arguments,
                                                   const engine::ChannelReply& reply) {
                        if (method != QLatin1String("open")) return reply.notImplemented();
                        reply.success(open(arguments.toMap().value(QStringLiteral("path")), opener));
                      });
}

}  // namespace open_file_plugin
