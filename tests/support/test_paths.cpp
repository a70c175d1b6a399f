#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace testing_support {

// Read from where the test program runs, not compiled in: a build folder's path in every object
// would keep the compiler cache from sharing the test objects between checkouts.
QString programPath(const QString& name) {
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

QString picturePath(const QString& name) {
  const QString folder =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screens"));
  QDir().mkpath(folder);
  return QDir(folder).absoluteFilePath(name);
}

}  // namespace testing_support
