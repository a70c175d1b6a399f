#include "generated_plugin_registrant.h"

#include "plugins/local_notifications/local_notifications_plugin.h"
#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/preferences/preferences_plugin.h"
#include "plugins/push_messaging/push_messaging_plugin.h"
#include "plugins/share/share_plugin.h"
#include "plugins/timezone/timezone_plugin.h"

#include "engine/engine.h"

void registerGeneratedPlugins(engine::Engine& engine) {
  path_provider_plugin::registerWith(engine.channels());
  PreferencesPlugin::registerWith(engine.channels(), &engine);
  timezone_plugin::registerWith(engine.channels());
  PushMessagingPlugin::registerWith(engine.channels(), &engine);
  LocalNotificationsPlugin::registerWith(engine.channels(), &engine);
  SharePlugin::registerWith(engine.channels(), &engine);
}
