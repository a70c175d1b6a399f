/*
 * Decides which addresses may be opened and passes those to the opener. "canLaunch" and "launch"
 * share the isLaunchable() check, so they agree on what is accepted; only "launch" goes on to call
 * the opener.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "plugins/common/plugin_channel.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

namespace url_launcher_plugin {

bool isLaunchable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
  // The path of a mail address is its recipient: "mailto:?subject=x" has none and is refused, so
  // the form SharePlugin::mailtoUrl() builds would not pass here.
  return scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

void registerWith(engine::Channels& channels, UrlOpener opener) {
  channels.setHandler(
      engine::plugin_channels::kUrlLauncher,
      [opener = std::move(opener)](const QString& method, const QVariant& arguments,
                                   const engine::ChannelReply& reply) {
        const bool launch = method == QLatin1String("launch");
        if (!launch && method != QLatin1String("canLaunch")) return reply.notImplemented();
        const std::optional<QString> text = plugin_channel::text(arguments, QStringLiteral("url"));
        // Without a text the URL is default-made and invalid, so "canLaunch" answers false and
        // "launch" gets the error.
        const QUrl url = text ? QUrl(*text) : QUrl();
        const bool launchable = isLaunchable(url);
        if (!launch) return reply.success(launchable);
        if (!launchable)
          return reply.error(QStringLiteral("invalid-url"),
                             QStringLiteral("only http, https and mailto addresses are opened"));
        reply.success(opener(url));
      });
}

}  // namespace url_launcher_plugin
