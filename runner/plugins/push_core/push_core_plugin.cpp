/*
 * Answers one method on the push core's channel: it marks the shared push client as configured and
 * replies with the fixed default app name.
 */
#include "plugins/push_core/push_core_plugin.h"

#include "push/push_client.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QPointer>
#include <QVariantMap>

namespace push_core_plugin {

void registerWith(engine::Channels& channels, PushClient& client) {
  QPointer<PushClient> guard(&client);
  channels.setHandler(engine::plugin_channels::kPushCore, [guard](const QString& method, const QVariant&,
                                                                  const engine::ChannelReply& reply) {
    // The QPointer turns null once the client is destroyed; from then on even "initializeApp" is
    // answered as not implemented.
    if (!guard || method != QLatin1String("initializeApp")) return reply.notImplemented();
    guard->configure();
    reply.success(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(PushClient::kDefaultAppName)}});
  });
}

}  // namespace push_core_plugin
