#pragma once

#include "engine/channels.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <optional>

namespace plugin_channel {

// Answers `channel` with `plugin->handle(method, arguments, reply)`. The channel may outlive the
// plugin (tests restart it): a call after that reaches no plugin. Nothing the plugin throws leaves
// the handler: it becomes the error "internal".
template <class Plugin>
void bind(engine::Channels& channels, const QString& channel, Plugin* plugin) {
  QPointer<Plugin> guard(plugin);
  channels.setHandler(
      channel, [guard](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        if (!guard) return reply.notImplemented();
        try {
          guard->handle(method, arguments, reply);
        } catch (const std::exception& error) {
          reply.error(QStringLiteral("internal"), QString::fromUtf8(error.what()));
        }
      });
}

// The text under `key`; nothing when it is absent or of another type.
inline std::optional<QString> text(const QVariant& arguments, const QString& key) {
  const QVariant value = arguments.toMap().value(key);
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

}  // namespace plugin_channel
