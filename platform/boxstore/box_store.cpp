#include "platform/boxstore/box_store.h"

#include "platform/boxstore/sqlite_db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcBoxStore, "velmora.boxstore")

namespace platform {

BoxStore::BoxStore(const QString& directory, QObject* parent) : QObject(parent), m_directory(directory) {
  QDir dir(directory);
  if (!dir.mkpath(QStringLiteral(".")))
    throw BoxError(QStringLiteral("cannot create the box folder %1").arg(directory));
}

BoxStore::~BoxStore() = default;

bool BoxStore::isValidName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
  return pattern.match(name).hasMatch();
}

QString BoxStore::filePath(const QString& boxName) const {
  return QDir(m_directory).absoluteFilePath(boxName + QStringLiteral(".box"));
}

void BoxStore::registerAdapter(std::unique_ptr<TypeAdapter> adapter) { m_adapters.add(std::move(adapter)); }

Box* BoxStore::openBox(const QString& name) {
  if (Box* open = m_boxes.value(name)) return open;
  if (!isValidName(name)) throw BoxError(QStringLiteral("\"%1\" is not a valid box name").arg(name));
  Box* box = nullptr;
  try {
    box = tryOpen(name);
  } catch (const SqliteError& error) {
    if (!error.isCorruption())
      throw BoxError(QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, error.message()));
    moveAside(name, error.message());
  } catch (const BoxReadError& error) {
    moveAside(name, error.text());
  } catch (const BoxUnknownTypeError& error) {
    throw BoxError(QStringLiteral("box \"%1\" cannot be read: %2").arg(name, error.text()));
  }
  if (!box) {
    try {
      box = tryOpen(name);
    } catch (const std::exception& error) {
      throw BoxError(QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, QString::fromUtf8(error.what())));
    }
  }
  m_boxes.insert(name, box);
  return box;
}

Box* BoxStore::tryOpen(const QString& name) {
  auto db = std::make_unique<SqliteDatabase>(filePath(name));
  std::unique_ptr<Box> box(new Box(name, std::move(db), m_adapters, nullptr));
  box->load();
  box->setParent(this);
  return box.release();
}

void BoxStore::moveAside(const QString& name, const QString& reason) {
  const QString path = filePath(name);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  const QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
  qCWarning(lcBoxStore).noquote() << "box" << name << "is damaged (" << reason << "); moved to" << aside
                                  << "and starting empty";
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const QString from = path + QLatin1String(suffix);
    if (!QFile::exists(from)) continue;
    const QString to = aside + QLatin1String(suffix);
    QFile::remove(to);
    if (!QFile::rename(from, to)) {
      qCWarning(lcBoxStore).noquote() << "cannot move" << from << "aside; removing it";
      QFile::remove(from);
    }
  }
}

}  // namespace platform
