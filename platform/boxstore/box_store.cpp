#include "platform/boxstore/box_store.h"

#include "platform/boxstore/sqlite_db.h"
#include "platform/tasks/step_trace.h"

#include "engine/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcBoxStore, "velmora.boxstore")

namespace platform {

BoxStore::BoxStore(const QString& directory, QObject* parent)
    : QObject(parent),
      renameFile([](const QString& from, const QString& to) { return QFile::rename(from, to); }),
      m_directory(directory) {
  if (!engine::makePrivateFolder(directory))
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
  QString damage;
  try {
    box = tryOpen(name);
  } catch (const SqliteError& error) {
    if (!error.isCorruption())
      throw BoxError(QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, error.message()));
    damage = error.message();
  } catch (const BoxReadError& error) {
    damage = error.text();
  } catch (const BoxUnknownTypeError& error) {
    // A record no adapter can read makes every later start fail the same way: the box is as
    // unusable as a damaged one.
    damage = error.text();
  }
  if (!box) {
    const bool moved = moveAside(name, damage);
    try {
      box = tryOpen(name, !moved);
    } catch (const std::exception& error) {
      throw BoxError(
          QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, QString::fromUtf8(error.what())));
    }
  }
  m_boxes.insert(name, box);
  return box;
}

Box* BoxStore::tryOpen(const QString& name, bool inMemory) {
  const StepTrace step("open the box", name);
  auto db = inMemory ? SqliteDatabase::inMemory() : std::make_unique<SqliteDatabase>(filePath(name));
  std::unique_ptr<Box> box(new Box(name, std::move(db), m_adapters, nullptr));
  box->load();
  box->setParent(this);
  return box.release();
}

bool BoxStore::moveAside(const QString& name, const QString& reason) {
  const QString path = filePath(name);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  const QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
  // The journals first: a write-ahead log left beside a fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const QString from = path + QLatin1String(suffix);
    if (!QFile::exists(from)) continue;
    if (!renameFile(from, aside + QLatin1String(suffix))) {
      qCWarning(lcBoxStore).noquote()
          << "box" << name << "is damaged (" << reason << ") and" << from
          << "cannot be moved aside: it is left as it is, and the box starts empty"
          << "for this run without saving anything";
      return false;
    }
  }
  qCWarning(lcBoxStore).noquote() << "box" << name << "is damaged (" << reason << "); moved to" << aside
                                  << "and starting empty";
  return true;
}

}  // namespace platform
