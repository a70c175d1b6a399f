/*
 * Turns a text into a "mailto:" address and hands it to the opener; when the opener reports
 * failure, the text goes to the clipboard. Arguments are checked first, so a bad request reaches
 * neither.
 */
#include "plugins/share/share_plugin.h"

#include "plugins/common/plugin_channel.h"

#include "engine/plugin_channels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSharePlugin, "velmora.runner.share")

SharePlugin::SharePlugin(UrlOpener opener, QObject* parent)
    : QObject(parent), m_opener(opener ? std::move(opener) : desktopOpener()) {}

SharePlugin* SharePlugin::registerWith(engine::Channels& channels, QObject* owner, UrlOpener opener) {
  auto* plugin = new SharePlugin(std::move(opener), owner);
  plugin_channel::bind(channels, engine::plugin_channels::kShare, plugin);
  return plugin;
}

QUrl SharePlugin::mailtoUrl(const QString& text) {
  // Encoded by hand: QUrlQuery would leave "+", "&" and "=" of the text ambiguous.
  const QByteArray encoded = "mailto:?subject=Velmora&body=" + QUrl::toPercentEncoding(text);
  // The bytes are already encoded, so they are parsed as such; escaping them again would turn
  // "%20" into "%2520". The text "a+b & c" arrives here as "a%2Bb%20%26%20c".
  return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void SharePlugin::handle(const QString& method, const QVariant& arguments,
                         const engine::ChannelReply& reply) {
  if (method != QLatin1String("share")) return reply.notImplemented();
  const QVariant value = arguments.toMap().value(QStringLiteral("text"));
  // A missing "text" gives an invalid variant and is refused, as is a number; an empty text is
  // accepted.
  if (value.typeId() != QMetaType::QString)
    return reply.error(QStringLiteral("invalid-text"), QStringLiteral("\"share\" takes a text"));
  const QString text = value.toString();
  if (m_opener(mailtoUrl(text))) return reply.success(true);
  qCInfo(lcSharePlugin) << "no mail composer opened; the text is on the clipboard";
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  // False tells the caller that no composer opened; it is a normal answer, not an error.
  reply.success(false);
}
