#pragma once

namespace engine {
class Engine;
}

// Registers every native plugin on the engine's channels.
void registerGeneratedPlugins(engine::Engine& engine);
