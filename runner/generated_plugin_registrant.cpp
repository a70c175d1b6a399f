#include "generated_plugin_registrant.h"

#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/preferences/preferences_plugin.h"

#include "engine/engine.h"

void registerGeneratedPlugins(engine::Engine& engine) {
  path_provider_plugin::registerWith(engine.channels());
  PreferencesPlugin::registerWith(engine.channels(), &engine);
}
