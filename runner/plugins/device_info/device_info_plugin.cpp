/*
 * Collects what Qt's QSysInfo reports about the machine into one map and returns it for
 * "getDeviceInfo"; other methods are answered as not implemented. The values are read again at
 * each call, and nothing is cached here.
 */
#include "plugins/device_info/device_info_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QSysInfo>

namespace device_info_plugin {

// The keys are part of the channel's contract, so renaming one changes what the application
// receives. The architecture is that of the running CPU, which can differ from the one the program
// was built for.
QVariantMap deviceInfo() {
  return {
      {QStringLiteral("computerName"), QSysInfo::machineHostName()},
      {QStringLiteral("kernelType"), QSysInfo::kernelType()},
      {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
      {QStringLiteral("productType"), QSysInfo::productType()},
      {QStringLiteral("productVersion"), QSysInfo::productVersion()},
      {QStringLiteral("prettyName"), QSysInfo::prettyProductName()},
      {QStringLiteral("cpuArchitecture"), QSysInfo::currentCpuArchitecture()},
  };
}

void registerWith(engine::Channels& channels) {
  channels.setHandler(engine::plugin_channels::kDeviceInfo,
                      [](const QString& method, const QVariant&, const engine::ChannelReply& reply) {
                        if (method != QLatin1String("getDeviceInfo")) return reply.notImplemented();
                        reply.success(deviceInfo());
                      });
}

}  // namespace device_info_plugin
