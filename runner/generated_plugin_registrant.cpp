/*
 * Holds a table that ties each native plugin's name and channel to a small function that registers
 * it, and walks that table to set the plugins up. A row's function takes what its plugin needs
 * from the registrar: the channels in every case, and for some also the engine as the plugin
 * object's owner, the push client or the opener of addresses. MainWindow::awakeFromNib() builds
 * the registrar and calls in here once the engine has its view. The table holds no engine of its
 * own, so it can serve more than one.
 */
#include "generated_plugin_registrant.h"

#include "plugins/animation/animation_plugin.h"
#include "plugins/connectivity/connectivity_plugin.h"
#include "plugins/device_info/device_info_plugin.h"
#include "plugins/file_picker/file_picker_plugin.h"
#include "plugins/local_notifications/local_notifications_plugin.h"
#include "plugins/open_file/open_file_plugin.h"
#include "plugins/package_info/package_info_plugin.h"
#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/plugin_registrar.h"
#include "plugins/preferences/preferences_plugin.h"
#include "plugins/push_core/push_core_plugin.h"
#include "plugins/push_messaging/push_messaging_plugin.h"
#include "plugins/share/share_plugin.h"
#include "plugins/sqlite/sqlite_plugin.h"
#include "plugins/timezone/timezone_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "engine/engine.h"
#include "engine/plugin_channels.h"

namespace channel = engine::plugin_channels;

// Callers get a reference to the one shared list. A plugin joins the application by getting a row
// here, and the row's place decides when it is registered.
const QList<GeneratedPlugin>& generatedPlugins() {
  // Built at the first call and reused afterwards. A row's function captures nothing, since only
  // such a lambda converts to the plain function pointer the row keeps; what it needs has to come
  // through the registrar. The file picker's inner lambda copies the registrar because it runs
  // after registration, when the caller's own may be gone.
  static const QList<GeneratedPlugin> plugins{
      {QStringLiteral("ConnectivityPlugin"), channel::kConnectivity,
       [](PluginRegistrar& r) { connectivity_plugin::registerWith(r.channels()); }},
      {QStringLiteral("DeviceInfoPlugin"), channel::kDeviceInfo,
       [](PluginRegistrar& r) { device_info_plugin::registerWith(r.channels()); }},
      {QStringLiteral("FilePickerPlugin"), channel::kFilePicker,
       [](PluginRegistrar& r) {
         // The window is looked up at each call: the view may be shown in another one by then.
         FilePickerPlugin::registerWith(r.channels(), &r.engine,
                                        [registrar = r] { return registrar.window(); });
       }},
      {QStringLiteral("PushCorePlugin"), channel::kPushCore,
       [](PluginRegistrar& r) { push_core_plugin::registerWith(r.channels(), r.push); }},
      {QStringLiteral("PushMessagingPlugin"), channel::kPushMessaging,
       [](PluginRegistrar& r) { PushMessagingPlugin::registerWith(r.channels(), &r.engine); }},
      {QStringLiteral("LocalNotificationsPlugin"), channel::kLocalNotifications,
       [](PluginRegistrar& r) { LocalNotificationsPlugin::registerWith(r.channels(), &r.engine); }},
      {QStringLiteral("TimezonePlugin"), channel::kTimezone,
       [](PluginRegistrar& r) { timezone_plugin::registerWith(r.channels()); }},
      {QStringLiteral("OpenFilePlugin"), channel::kOpenFile,
       [](PluginRegistrar& r) { open_file_plugin::registerWith(r.channels(), r.open); }},
      {QStringLiteral("PackageInfoPlugin"), channel::kPackageInfo,
       [](PluginRegistrar& r) { package_info_plugin::registerWith(r.channels()); }},
      {QStringLiteral("PathProviderPlugin"), channel::kPathProvider,
       [](PluginRegistrar& r) { path_provider_plugin::registerWith(r.channels()); }},
      {QStringLiteral("AnimationPlugin"), channel::kAnimation,
       [](PluginRegistrar& r) { animation_plugin::registerWith(r.channels()); }},
      {QStringLiteral("SharePlugin"), channel::kShare,
       [](PluginRegistrar& r) { SharePlugin::registerWith(r.channels(), &r.engine, r.open); }},
      {QStringLiteral("PreferencesPlugin"), channel::kPreferences,
       [](PluginRegistrar& r) { PreferencesPlugin::registerWith(r.channels(), &r.engine); }},
      {QStringLiteral("SqlitePlugin"), channel::kSqlite,
       [](PluginRegistrar& r) { sqlite_plugin::registerWith(r.channels()); }},
      {QStringLiteral("UrlLauncherPlugin"), channel::kUrlLauncher,
       [](PluginRegistrar& r) { url_launcher_plugin::registerWith(r.channels(), r.open); }},
  };
  return plugins;
}

void registerGeneratedPlugins(PluginRegistrar& registrar) {
  // Nothing is caught here: an exception from one row would leave the rows after it unregistered.
  for (const GeneratedPlugin& plugin : generatedPlugins()) plugin.registerWith(registrar);
}
