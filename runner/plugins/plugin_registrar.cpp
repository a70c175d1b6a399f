/*
 * Looks up the engine's channels and window at each call, keeping neither itself.
 */
#include "plugins/plugin_registrar.h"

#include "engine/engine.h"
#include "engine/engine_view.h"

engine::Channels& PluginRegistrar::channels() const { return engine.channels(); }

QWidget* PluginRegistrar::window() const { return engine.view() ? engine.view()->window() : nullptr; }
