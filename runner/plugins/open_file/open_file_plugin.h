#pragma once

#include "plugins/common/url_opener.h"

#include <QString>
#include <QVariantMap>

namespace engine {
class Channels;
}

// Opens a file with the desktop's default application for its type: "open" {path} -> {type,
// message}, where type is "done", "fileNotFound" (no such file, or not a plain file: folders are
// not opened), "noAppToOpen" (the desktop took nothing) or "error" (no absolute path given). The
// answer is not an error in the last three cases: the caller tells the user.
namespace open_file_plugin {
QVariantMap open(const QVariant& path, const UrlOpener& opener);
void registerWith(engine::Channels& channels, UrlOpener opener);
}  // namespace open_file_plugin
