/*
 * Opens the boxes of one folder, each a SQLite file, and hands out the same Box for a name that is
 * already open. The content is read either on the calling thread or by a worker whose result the
 * box takes up when it settles, and a failure found there comes back here to be recovered. Damaged
 * files are renamed aside and the box starts empty; where that is impossible it lives in memory.
 * Workers use the adapters and boxes use the pool, so pending work has to end before the store's
 * members go.
 */
#include "platform/boxstore/box_store.h"

#include "platform/boxstore/sqlite_db.h"
#include "platform/tasks/step_trace.h"

#include "engine/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPromise>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcBoxStore, "velmora.boxstore")

namespace platform {

BoxStore::BoxStore(const QString& directory, QObject* parent)
    : QObject(parent),
      renameFile([](const QString& from, const QString& to) { return QFile::rename(from, to); }),
      m_directory(directory) {
  if (!engine::makePrivateFolder(directory))
    throw BoxError(QStringLiteral("cannot create the box folder %1").arg(directory));
  // At most two workers run at once; further opens and replacements queue behind them.
  m_workers.setMaxThreadCount(2);
}

// The boxes are children, deleted by the QObject base only after the pool and the adapters are
// gone, so their replacements are finished here while both still exist.
BoxStore::~BoxStore() { finishPendingWrites(); }

void BoxStore::finishPendingWrites() {
  // Every replacement's file is written (or failed) once the pool is done.
  m_workers.waitForDone();
  // The swap runs on this thread, after the wait, and may itself start a worker that deletes the
  // file replaced.
  for (Box* box : std::as_const(m_boxes)) box->finishReplacements();
}

void BoxStore::removeLeftovers(const QString& name) const {
  const QDir folder(m_directory);
  const QString file = name + QStringLiteral(".box");
  // A replacement's new file, or the old file it replaced, kept under another name until a worker
  // removed it.
  const QRegularExpression leftover(
      QStringLiteral("^%1\\.(next|former)-\\d+(-wal|-shm|-journal)?$").arg(QRegularExpression::escape(file)));
  for (const QString& entry :
       folder.entryList({file + QStringLiteral(".next-*"), file + QStringLiteral(".former-*")},
                        QDir::Files | QDir::Hidden)) {
    // The wildcards above are looser than the pattern: for a box "a", "a.box.next-12-wal" passes
    // both, while "a.box.next-12x" is kept.
    if (!leftover.match(entry).hasMatch()) continue;
    if (QFile::remove(folder.absoluteFilePath(entry)))
      qCInfo(lcBoxStore).noquote()
          << QStringLiteral("removed %1, left by a run that ended during a write").arg(entry);
    else
      qCWarning(lcBoxStore).noquote()
          << QStringLiteral("cannot remove %1, left by a run that ended during a write").arg(entry);
  }
}

// The name becomes part of a file path, so a leading dot and any slash are refused: neither ".."
// nor "a/b" can lead out of the folder.
bool BoxStore::isValidName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
  return pattern.match(name).hasMatch();
}

QString BoxStore::filePath(const QString& boxName) const {
  return QDir(m_directory).absoluteFilePath(boxName + QStringLiteral(".box"));
}

// Has to come before opening a box that holds the type: an unknown type id met while reading
// counts as damage and gets the file moved aside.
void BoxStore::registerAdapter(std::unique_ptr<TypeAdapter> adapter) { m_adapters.add(std::move(adapter)); }

// Returns the reason when the failure means the content is unusable. Any other failure leaves as
// an exception, so that the callers do not move a sound file aside.
QString BoxStore::damageOf(const QString& name, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SqliteError& failure) {
    if (!failure.isCorruption())
      throw BoxError(QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, failure.message()));
    return failure.message();
  } catch (const BoxReadError& failure) {
    return failure.text();
  } catch (const BoxUnknownTypeError& failure) {
    // A record no adapter can read makes every later start fail the same way: the box is as
    // unusable as a damaged one.
    return failure.text();
  }
}

Box* BoxStore::openBox(const QString& name) {
  if (Box* open = m_boxes.value(name)) return open;
  if (!isValidName(name)) throw BoxError(QStringLiteral("\"%1\" is not a valid box name").arg(name));
  removeLeftovers(name);
  Box* box = nullptr;
  QString damage;
  try {
    box = tryOpen(name);
  } catch (...) {
    // Throws for a failure that is not damage, which ends the open with the file still in place.
    damage = damageOf(name, std::current_exception());
  }
  if (!box) {
    const std::optional<QString> aside = moveAside(name, damage);
    try {
      // With nothing moved aside, the damaged file still holds the path, so the box is opened in
      // memory.
      box = tryOpen(name, !aside);
    } catch (const std::exception& error) {
      throw BoxError(
          QStringLiteral("box \"%1\" cannot be opened: %2").arg(name, QString::fromUtf8(error.what())));
    }
    box->m_movedAside = aside.value_or(QString());
  }
  // Entered only once open, so a failed open can be tried again.
  m_boxes.insert(name, box);
  return box;
}

Box* BoxStore::openBoxInBackground(const QString& name, Content content) {
  if (Box* open = m_boxes.value(name)) return open;
  if (!isValidName(name)) throw BoxError(QStringLiteral("\"%1\" is not a valid box name").arg(name));
  // Here rather than on the worker: a replacement started as soon as the box is returned writes a
  // file of that very pattern.
  removeLeftovers(name);
  auto* box = new Box(name, nullptr, m_adapters, this);
  box->m_path = filePath(name);
  box->m_workers = &m_workers;
  // The box is returned without a database; until it settles, its content exists only in the
  // future set below.
  box->m_pending = true;
  const bool keepsBytes = content == Content::keptAsBytes;
  box->m_keepsWrittenBytes = keepsBytes;
  const Box::Reading reading = keepsBytes ? Box::Reading::compressedBytes : Box::Reading::built;
  auto promise = std::make_shared<QPromise<std::shared_ptr<Box::Loaded>>>();
  box->m_loading = promise->future();
  promise->start();
  // The worker has the file's path and the adapters (which outlive it: the pool is waited for
  // first); it touches no object of this thread.
  m_workers.start([promise, path = box->m_path, adapters = &m_adapters, reading] {
    auto loaded = std::make_shared<Box::Loaded>();
    try {
      auto db = std::make_unique<SqliteDatabase>(path);
      *loaded = Box::readContent(*db, *adapters, reading);
      // Set after the content, since the assignment above replaces the whole of *loaded.
      loaded->db = std::move(db);
    } catch (...) {
      loaded->error = std::current_exception();
    }
    promise->addResult(loaded);
    promise->finish();
  });
  m_boxes.insert(name, box);
  return box;
}

// Reached from Box::settle, when callers already hold the box: the object stays, and the state of
// a freshly opened one is moved into it.
void BoxStore::recover(Box& box, std::exception_ptr error) {
  const QString name = box.name();
  Box* fresh = nullptr;
  std::optional<QString> aside;
  try {
    const QString damage = damageOf(name, error);
    aside = moveAside(name, damage);
    fresh = tryOpen(name, !aside);
  } catch (const std::exception& failure) {
    qCCritical(lcBoxStore).noquote() << "box" << name << "cannot be opened (" << failure.what()
                                     << "): it starts empty for this run without saving anything";
    // Also taken when the failure was not damage; the file then stays untouched.
    fresh = tryOpen(name, true);
  }
  box.m_db = std::move(fresh->m_db);
  box.m_entries = std::move(fresh->m_entries);
  box.m_kept = std::move(fresh->m_kept);
  box.m_nextKey = fresh->m_nextKey;
  box.m_path = fresh->m_path;
  box.m_movedAside = aside.value_or(QString());
  delete fresh;
}

Box* BoxStore::tryOpen(const QString& name, bool inMemory) {
  const StepTrace step("open the box", name);
  auto db = inMemory ? SqliteDatabase::inMemory() : std::make_unique<SqliteDatabase>(filePath(name));
  // Without a parent until loaded: if load throws, the box and its connection are gone before the
  // file is renamed.
  std::unique_ptr<Box> box(new Box(name, std::move(db), m_adapters, nullptr));
  // An empty path marks a box kept in memory, for which a replacement writes no file.
  if (!inMemory) box->m_path = filePath(name);
  box->m_workers = &m_workers;
  box->load();
  box->setParent(this);
  return box.release();
}

std::optional<QString> BoxStore::moveAside(const QString& name, const QString& reason) {
  const QString path = filePath(name);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  const QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
  // The journals first: a write-ahead log left beside a fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm", ""}) {
    // The suffix is carried over, so "a.box-wal" ends up beside the moved "a.box" under the
    // matching name.
    const QString from = path + QLatin1String(suffix);
    if (!QFile::exists(from)) continue;
    if (!renameFile(from, aside + QLatin1String(suffix))) {
      qCWarning(lcBoxStore).noquote()
          << "box" << name << "is damaged (" << reason << ") and" << from
          << "cannot be moved aside: it is left as it is, and the box starts empty"
          << "for this run without saving anything";
      return std::nullopt;
    }
  }
  qCWarning(lcBoxStore).noquote() << "box" << name << "is damaged (" << reason << "); moved to" << aside
                                  << "and starting empty";
  return aside;
}

}  // namespace platform
