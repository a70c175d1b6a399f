#pragma once

namespace engine {
class Channels;
}
class PushClient;

// The push service's core: "initializeApp" -> {name: "[DEFAULT]"}, the run's default app, made on
// the first call when the application delegate has not made it yet.
namespace push_core_plugin {
void registerWith(engine::Channels& channels, PushClient& client);
}
