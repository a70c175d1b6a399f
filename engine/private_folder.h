#pragma once

#include <QString>

namespace engine {

// Creates the folder `path` and every missing folder above it owner-only (0700), whatever the
// umask, and makes `path` itself owner-only when it exists already: the application's own folders
// hold the session and the boxes, which no other local user may read or plant. Folders above that
// exist keep their mode. False when a folder cannot be created.
bool makePrivateFolder(const QString& path);

}  // namespace engine
