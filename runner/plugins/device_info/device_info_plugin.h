#pragma once

#include <QVariantMap>

namespace engine {
class Channels;
}

// What the machine is: "getDeviceInfo" -> {computerName, kernelType, kernelVersion, productType,
// productVersion, prettyName, cpuArchitecture}, all texts. No identifier of the machine beyond its
// host name is handed out.
namespace device_info_plugin {
QVariantMap deviceInfo();
void registerWith(engine::Channels& channels);
}  // namespace device_info_plugin
