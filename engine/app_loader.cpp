#include "engine/app_loader.h"

#include "engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <future>

namespace engine {

QString AppLoader::libraryPath() {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libApp.so"));
}

namespace {
struct Loaded {
  AppEntry entry = nullptr;
  QString error;
};

Loaded load(const QString& path) {
  Loaded loaded;
  if (!QFileInfo::exists(path)) {
    loaded.error = QStringLiteral("the application library %1 is missing").arg(path);
    return loaded;
  }
  // An absolute file name: the dynamic loader does not search for it. The library stays loaded for
  // the rest of the process. Its functions are bound when first called, not all at once here: this
  // runs before the window's first frame, and binding several thousand of them costs milliseconds
  // there (a library that does not match the program still fails here, on its symbol versions).
  QLibrary library(path);
  if (!library.load()) {
    loaded.error = library.errorString();
    return loaded;
  }
  loaded.entry = reinterpret_cast<AppEntry>(library.resolve(kAppEntrySymbol));
  if (!loaded.entry)
    loaded.error = QStringLiteral("%1 has no entry point %2").arg(path, QLatin1String(kAppEntrySymbol));
  return loaded;
}

std::future<Loaded>& preloading() {
  static std::future<Loaded> future;
  return future;
}
}  // namespace

void AppLoader::preload() {
  if (!preloading().valid()) preloading() = std::async(std::launch::async, load, libraryPath());
}

bool AppLoader::run(Engine& engine, QString* error) {
  const Loaded loaded = preloading().valid() ? preloading().get() : load(libraryPath());
  if (!loaded.entry) {
    if (error) *error = loaded.error;
    return false;
  }
  loaded.entry(&engine);
  return true;
}

}  // namespace engine
