#pragma once

namespace engine {
class Channels;
}

// The program's own package: "getAll" -> {appName: "Velmora", packageName: the desktop entry's id,
// version: "1.3.6", buildNumber: ""}, as the build names them.
namespace package_info_plugin {
void registerWith(engine::Channels& channels);
}
