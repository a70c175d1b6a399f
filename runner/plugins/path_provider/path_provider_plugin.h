#pragma once

namespace engine {
class Channels;
}
class QObject;

// The application's folders: documents (the box store's files), support, temporary (the
// application's own cache folder, owner-only like the first two) and downloads.
namespace path_provider_plugin {
void registerWith(engine::Channels& channels);
}
