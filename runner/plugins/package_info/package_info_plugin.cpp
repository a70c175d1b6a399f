/*
 * Answers "getAll" with a map built from the application's identity constants, and other methods
 * with notImplemented(). The handler captures nothing, so no plugin object has to outlive the
 * registration.
 */
#include "plugins/package_info/package_info_plugin.h"

#include "plugins/common/app_identity.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QVariantMap>

namespace package_info_plugin {

void registerWith(engine::Channels& channels) {
  channels.setHandler(engine::plugin_channels::kPackageInfo,
                      [](const QString& method, const QVariant&, const engine::ChannelReply& reply) {
                        // The method name is compared exactly, including case. The arguments are
                        // ignored, so "getAll" gives the same answer whatever is passed with it.
                        if (method != QLatin1String("getAll")) return reply.notImplemented();
                        // The desktop build carries no build number beside its version.
                        reply.success(QVariantMap{{QStringLiteral("appName"), app_identity::kName},
                                                  {QStringLiteral("packageName"), app_identity::kDesktopId},
                                                  {QStringLiteral("version"), app_identity::kVersion},
                                                  {QStringLiteral("buildNumber"), QString()}});
                      });
}

}  // namespace package_info_plugin
