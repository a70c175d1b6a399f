#pragma once

#include <QNetworkInformation>
#include <QStringList>

namespace engine {
class Channels;
}

// How the machine is connected, as the desktop's network service tells it: "check" -> a list of
// one kind, "wifi", "ethernet", "mobile", "bluetooth", "other" (connected, medium unknown, or no
// network service to ask) or "none" (the service says there is no network). Whether the backend
// answers is the application's own probe; this only says what the machine knows.
namespace connectivity_plugin {
QStringList kinds(QNetworkInformation::Reachability reachability,
                  QNetworkInformation::TransportMedium medium);
void registerWith(engine::Channels& channels);
}  // namespace connectivity_plugin
