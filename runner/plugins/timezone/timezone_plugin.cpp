/*
 * Answers one method with a time zone name, either the one captured at registration or the
 * machine's.
 */
#include "plugins/timezone/timezone_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QTimeZone>

namespace timezone_plugin {

void registerWith(engine::Channels& channels, QString zoneId) {
  channels.setHandler(
      engine::plugin_channels::kTimezone, [zoneId = std::move(zoneId)](const QString& method, const QVariant&,
                                                                       const engine::ChannelReply& reply) {
        if (method != QLatin1String("getLocalTimezone")) return reply.notImplemented();
        // A captured name is returned as given, without a check that such a zone exists.
        reply.success(zoneId.isEmpty() ? QString::fromUtf8(QTimeZone::systemTimeZoneId()) : zoneId);
      });
}

}  // namespace timezone_plugin
