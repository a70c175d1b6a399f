/*
 * Answers "initialize" on the animation channel with true at once and reports any other method as
 * not implemented; no state is kept between calls.
 */
#include "plugins/animation/animation_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

namespace animation_plugin {

void registerWith(engine::Channels& channels) {
  channels.setHandler(engine::plugin_channels::kAnimation,
                      [](const QString& method, const QVariant&, const engine::ChannelReply& reply) {
                        if (method != QLatin1String("initialize")) return reply.notImplemented();
                        reply.success(true);
                      });
}

}  // namespace animation_plugin
