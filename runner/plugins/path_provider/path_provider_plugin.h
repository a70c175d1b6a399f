#pragma once

namespace engine {
class Channels;
}
class QObject;

// The application's folders: documents (the box store's files), support, temporary and downloads.
namespace path_provider_plugin {
void registerWith(engine::Channels& channels);
}
