#include "engine/app_loader.h"

#include "engine/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace engine {

QString AppLoader::libraryPath() {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libApp.so"));
}

bool AppLoader::run(Engine& engine, QString* error) {
  const QString path = libraryPath();
  if (!QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("the application library %1 is missing").arg(path);
    return false;
  }
  // An absolute file name: the dynamic loader does not search for it. The library stays loaded for
  // the rest of the process. Its functions are bound when first called, not all at once here: this
  // runs before the window's first frame, and binding several thousand of them costs milliseconds
  // there (a library that does not match the program still fails here, on its symbol versions).
  QLibrary library(path);
  if (!library.load()) {
    if (error) *error = library.errorString();
    return false;
  }
  auto entry = reinterpret_cast<AppEntry>(library.resolve(kAppEntrySymbol));
  if (!entry) {
    if (error) *error = QStringLiteral("%1 has no entry point %2").arg(path, QLatin1String(kAppEntrySymbol));
    return false;
  }
  entry(&engine);
  return true;
}

}  // namespace engine
