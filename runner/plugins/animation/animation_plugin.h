#pragma once

namespace engine {
class Channels;
}

// The runtime of the animated dialogs. Their animations are Qt's own, inside the application, so
// there is nothing to load: "initialize" -> true.
namespace animation_plugin {
void registerWith(engine::Channels& channels);
}
