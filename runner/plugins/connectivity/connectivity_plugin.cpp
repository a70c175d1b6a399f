/*
 * Turns what Qt's network information reports into the one-word list the application expects.
 * registerWith() answers "check" by asking Qt for the reachability and the medium and passing both
 * through kinds(), which needs no network service and so can be called with any pair of values.
 */
#include "plugins/connectivity/connectivity_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

namespace connectivity_plugin {

QStringList kinds(QNetworkInformation::Reachability reachability,
                  QNetworkInformation::TransportMedium medium) {
  // Comes before the medium, which says nothing useful without a connection: Disconnected with
  // WiFi gives "none". Other reachabilities, Unknown included, go on to the medium, so Unknown
  // with Ethernet gives "ethernet".
  if (reachability == QNetworkInformation::Reachability::Disconnected) return {QStringLiteral("none")};
  switch (medium) {
    case QNetworkInformation::TransportMedium::WiFi:
      return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
      return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
      return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
      return {QStringLiteral("bluetooth")};
    case QNetworkInformation::TransportMedium::Unknown:
      break;
  }
  return {QStringLiteral("other")};
}

void registerWith(engine::Channels& channels) {
  channels.setHandler(engine::plugin_channels::kConnectivity, [](const QString& method, const QVariant&,
                                                                 const engine::ChannelReply& reply) {
    if (method != QLatin1String("check")) return reply.notImplemented();
    // Loaded at the first call, not at start-up; a machine without a network service answers
    // "other" and leaves the question to the application's probe.
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // The result of loading is kept for the life of the process, so a failed load is not tried
    // again; the instance itself is asked afresh at each call.
    const QNetworkInformation* information = loaded ? QNetworkInformation::instance() : nullptr;
    if (!information)
      return reply.success(
          kinds(QNetworkInformation::Reachability::Unknown, QNetworkInformation::TransportMedium::Unknown));
    reply.success(kinds(information->reachability(), information->transportMedium()));
  });
}

}  // namespace connectivity_plugin
