#pragma once

#include <QString>

namespace engine {
class Channels;
}

// The SQLite database's native side. The application's one database, the index of the picture
// cache, is opened in-process by the platform layer; no SQL crosses a channel. What the platform
// asks of the native side is where databases live: "getDatabasesPath" -> the application's own
// databases folder, created owner-only; the error "unavailable" when it cannot be made.
namespace sqlite_plugin {
// `folder` empty: "databases" in the application's local data folder.
void registerWith(engine::Channels& channels, QString folder = {});
}  // namespace sqlite_plugin
