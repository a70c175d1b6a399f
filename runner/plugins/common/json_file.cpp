/*
 * Loads and saves a plugin's JSON file. load() gathers the reason for a failure in one text and,
 * if there is one, renames the file away; save() replaces the file as a whole through a temporary
 * one. After a failed load the caller starts empty, and its next save makes a fresh file.
 */
#include "plugins/common/json_file.h"

#include "engine/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace json_file {

std::optional<QJsonObject> load(const QString& path, const QString& what, const QLoggingCategory& category,
                                const Check& check) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  QString problem;
  if (!file.open(QIODevice::ReadOnly)) {
    problem = file.errorString();
  } else {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before the rename below, which some platforms refuse for an open file.
    file.close();
    if (error.error != QJsonParseError::NoError)
      problem = error.errorString();
    else if (!document.isObject())
      problem = QStringLiteral("not a JSON object");
    else if (check)
      problem = check(document.object());
    if (problem.isEmpty()) {
      // Saved owner-only; a file left by an older build or copied in is made so as well.
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      return document.object();
    }
  }
  // The time goes down to the millisecond, so damage found at different moments is kept in
  // separate files.
  const QString aside = path + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  // QFile::rename() does not overwrite, so a file already under that name has to go first.
  QFile::remove(aside);
  const bool moved = QFile::rename(path, aside);
  qCWarning(category).noquote() << "the" << what << "file" << path << "cannot be read (" << problem << ");"
                                << (moved ? "moved to " + aside : QStringLiteral("ignored"))
                                << "and starting empty";
  return std::nullopt;
}

QString save(const QString& path, const QJsonObject& object) {
  const QFileInfo info(path);
  if (!engine::makePrivateFolder(info.absolutePath()))
    return QStringLiteral("cannot create %1").arg(info.absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // Set before the content is written, so the data never lies in a file with wider permissions.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  // Also fails when the write before it did, which is why write()'s own result is not looked at.
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace json_file
