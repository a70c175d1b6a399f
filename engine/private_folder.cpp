#include "engine/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>

namespace engine {

bool makePrivateFolder(const QString& path) {
  const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (target.isEmpty()) return false;
  // From the top down, so that each new folder is made inside one that exists.
  QStringList missing;
  for (QString folder = target; !QFileInfo(folder).isDir(); folder = QFileInfo(folder).path()) {
    if (QFileInfo::exists(folder) || folder == QFileInfo(folder).path()) return false;  // a file, or no root
    missing.prepend(folder);
  }
  for (const QString& folder : std::as_const(missing)) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && !(errno == EEXIST && QFileInfo(folder).isDir())) return false;
    // The umask may have taken bits away from 0700 as well.
    ::chmod(name.constData(), 0700);
  }
  ::chmod(QFile::encodeName(target).constData(), 0700);
  return true;
}

}  // namespace engine
