#pragma once

#include "plugins/common/url_opener.h"

namespace engine {
class Engine;
class Channels;
}  // namespace engine
class PushClient;
class QWidget;

// What a plugin is registered with: the engine whose channels it answers on (which also owns the
// plugin), the run's push client, and how the desktop opens a file or an address (tests hand in
// their own: headless, nothing opens).
struct PluginRegistrar {
  engine::Engine& engine;
  PushClient& push;
  UrlOpener open = desktopOpener();

  engine::Channels& channels() const;
  // The window that shows the engine's view, for the plugins' dialogs; null while there is none.
  QWidget* window() const;
};
