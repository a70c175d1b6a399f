// The work of a box done off the UI thread: the background open's hand-over and the replacements
// made and written on a worker, then swapped in.
#include "platform/boxstore/box.h"

#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "platform/boxstore/byte_io.h"
#include "platform/boxstore/sqlite_db.h"
#include "platform/tasks/freed_memory.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/step_trace.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcBoxWork, "velmora.boxstore")

namespace platform {

struct Box::Prepared {
  QString file;         // the new file, written and closed; empty for a box kept in memory
  quint64 nextKey = 0;  // before: the box's; after: the box's once this is in
  bool byKeys = false;  // replaceEntries: the keys are the caller's
  QList<BoxKey> keys;   // as given, with `values`; both go once written
  QList<QVariant> values;
  bool keepBytes = false;      // the memory view keeps the stored bytes, built at their first read
  KeptBytes kept;              // those bytes, compressed
  std::vector<Entry> entries;  // the memory view, sorted by key, made on the worker
  QList<QByteArray> blobs;     // for a box kept in memory: the stored bytes of `entries`, for the swap
  std::exception_ptr error;
  quint64 ticket = 0;
  QFuture<void> done;    // the worker has finished
  bool settled = false;  // swapped in or dropped, by its task or at the end of the run
  bool swapped = false;
};

namespace {
void removeFileAndJournals(const QString& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal", ""}) QFile::remove(path + QLatin1String(suffix));
}

// Gives the file at `path` a second name, `former`, so that a rename over `path` only moves names:
// the rename that drops a file's last name frees its blocks there and then (tens of milliseconds of
// the caller's waiting for a box of tens of megabytes), which the second name leaves to whoever
// removes it. False where the file system has no such names (the rename then frees the old file).
bool keepUnderAnotherName(const QString& path, const QString& former) {
#ifdef Q_OS_UNIX
  return ::link(QFile::encodeName(path).constData(), QFile::encodeName(former).constData()) == 0;
#else
  Q_UNUSED(path);
  Q_UNUSED(former);
  return false;
#endif
}
}  // namespace

void Box::settle() const {
  if (!m_pending) return;
  auto* self = const_cast<Box*>(this);
  self->m_pending = false;
  // Only a reader that did not await loaded() waits here, for a worker reading the file.
  self->m_loading.waitForFinished();
  const std::shared_ptr<Loaded> loaded = self->m_loading.result();
  self->m_loading = {};
  if (loaded->error) {
    if (auto* store = qobject_cast<BoxStore*>(parent())) store->recover(*self, loaded->error);
    return;
  }
  self->adopt(std::move(*loaded));
}

QCoro::Task<> Box::loaded() {
  if (!m_pending) co_return;
  const QPointer<Box> self(this);
  QFuture<std::shared_ptr<Loaded>> loading = m_loading;
  co_await loading;
  if (self) self->settle();
}

QCoro::Task<> Box::visitInBackground(std::function<void(const BoxKey&, const QVariant&)> visit) {
  const QPointer<Box> self(this);
  co_await loaded();
  if (!self) co_return;
  settle();
  // Lent as a background open holds its content: the first access on this thread takes it back.
  auto lent = std::make_shared<Loaded>();
  lent->entries = std::exchange(m_entries, {});
  lent->kept = std::exchange(m_kept, KeptBytes());
  auto promise = std::make_shared<QPromise<std::shared_ptr<Loaded>>>();
  m_loading = promise->future();
  m_pending = true;
  promise->start();
  auto failure = std::make_shared<std::exception_ptr>();
  QFuture<std::shared_ptr<Loaded>> reading = m_loading;
  m_workers->start([promise, lent, failure, visit = std::move(visit), adapters = &m_adapters] {
    try {
      TextCache cache;
      for (const Entry& entry : lent->entries) {
        if (!entry.isPending()) {
          visit(entry.key, *entry.value);
          continue;
        }
        BoxReader reader(lent->kept.at(entry.kept), adapters, &cache);
        visit(entry.key, reader.read());
      }
    } catch (...) {
      *failure = std::current_exception();
    }
    lent->kept.dropReadBlocks();
    promise->addResult(lent);
    promise->finish();
  });
  co_await reading;
  if (self) self->settle();
  if (*failure) std::rethrow_exception(*failure);
}

// Each value is encoded, written to the new file and let go of in turn, in key order: the memory view
// is made as the box will hold it (sorted by key, and of two entries under one key the later), so
// that the UI thread takes it in one swap, and a reader in key order goes through the kept blocks in
// turn.
void Box::writeReplacement(Prepared& prepared, const AdapterSet& adapters) {
  std::vector<qsizetype> order(size_t(prepared.keys.size()));
  std::iota(order.begin(), order.end(), qsizetype(0));
  if (prepared.byKeys)
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return prepared.keys[a] < prepared.keys[b]; });
  if (prepared.keepBytes) prepared.kept = KeptBytes(KeptBytes::Form::compressed);
  prepared.entries.reserve(order.size());
  const auto writeAll = [&](SqliteStatement* insert) {
    for (size_t n = 0; n < order.size(); ++n) {
      const qsizetype i = order[n];
      // A value the store cannot write fails the replacement, even one that a later value under its
      // key replaces.
      BoxWriter writer(&adapters);
      writer.write(prepared.values[i]);
      QByteArray blob = writer.take();
      QVariant value = std::exchange(prepared.values[i], QVariant());
      // Kept as its bytes, the value goes before they are written and kept (a list of tens of
      // thousands of maps, beside their bytes and the copies made of these).
      if (prepared.keepBytes) value = QVariant();
      const BoxKey& key = prepared.keys[i];
      if (n + 1 < order.size() && !(key < prepared.keys[order[n + 1]])) continue;
      if (prepared.byKeys && key.isInt() && key.toInt() >= 0)
        prepared.nextKey = std::max(prepared.nextKey, quint64(key.toInt()) + 1);
      if (insert) {
        if (key.isInt())
          insert->bindInt(1, key.toInt());
        else
          insert->bindText(1, key.toText());
        // Not copied: the blob outlives the step, and the next row binds its own.
        insert->bindBlobInPlace(2, blob);
        insert->step();
        insert->reset();
      } else {
        prepared.blobs.append(blob);
      }
      if (prepared.keepBytes)
        prepared.entries.emplace_back(key, KeptAt{prepared.kept.append(blob)});
      else
        prepared.entries.emplace_back(key, normalizedValue(value));
    }
  };
  if (prepared.file.isEmpty()) {
    writeAll(nullptr);
  } else {
    removeFileAndJournals(prepared.file);  // a leftover of a run that ended half-way
    SqliteDatabase db(prepared.file);
    configure(db);
    db.transaction([&] {
      SqliteStatement insert = db.prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)");
      writeAll(&insert);
    });
    // Committed is not yet whole: the pages are in the write-ahead log, which does not move with the
    // file. A log that cannot be folded in (a full disk, a write error) fails the replacement here,
    // before the file could take the box's place without its content.
    db.checkpointAndClose();
  }
  prepared.kept.finish();
  prepared.values = {};
  prepared.keys = {};
}

QCoro::Task<bool> Box::replaceAllInBackground(std::function<QList<QVariant>()> make) {
  return replaceInBackground([make = std::move(make)](Prepared& prepared) {
    prepared.values = make();
    constexpr quint64 kEnd = quint64(std::numeric_limits<qint64>::max()) + 1;
    const quint64 count = quint64(prepared.values.size());
    // As replaceAll: the keys go on from the largest one, or start again at 0 when they would run out.
    const quint64 first = count > kEnd - prepared.nextKey ? 0 : prepared.nextKey;
    prepared.keys.reserve(prepared.values.size());
    for (quint64 i = 0; i < count; ++i) prepared.keys.append(BoxKey(qint64(first + i)));
    prepared.nextKey = first + count;
  });
}

QCoro::Task<bool> Box::replaceEntriesInBackground(std::function<QList<QPair<BoxKey, QVariant>>()> make) {
  return replaceInBackground([make = std::move(make)](Prepared& prepared) {
    const QList<QPair<BoxKey, QVariant>> entries = make();
    prepared.byKeys = true;
    prepared.keys.reserve(entries.size());
    prepared.values.reserve(entries.size());
    for (const auto& [key, value] : entries) {
      prepared.keys.append(key);
      prepared.values.append(value);
    }
  });
}

QCoro::Task<bool> Box::replaceInBackground(std::function<void(Prepared&)> fill) {
  settle();
  const quint64 ticket = ++m_replacements;
  m_sinceReplacement.clear();  // what was written before this replacement, it replaces
  auto prepared = std::make_shared<Prepared>();
  prepared->nextKey = m_nextKey;
  prepared->keepBytes = m_keepsWrittenBytes;
  prepared->ticket = ticket;
  if (!m_path.isEmpty()) prepared->file = m_path + QStringLiteral(".next-%1").arg(ticket);
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> done = promise->future();
  prepared->done = done;
  promise->start();
  m_inFlight.push_back(prepared);
  // The worker gets its own copy of everything it reads, and the adapters, which the store keeps
  // until its workers are done.
  m_workers->start([promise, prepared, fill = std::move(fill), adapters = &m_adapters] {
    try {
      fill(*prepared);
      writeReplacement(*prepared, *adapters);
    } catch (...) {
      prepared->error = std::current_exception();
    }
    promise->finish();
  });
  const QPointer<Box> self(this);
  co_await done;
  // Finished at the end of the run already (the store went while this task waited).
  if (prepared->settled) co_return prepared->swapped;
  if (!self) {
    if (!prepared->file.isEmpty()) removeFileAndJournals(prepared->file);
    co_return false;
  }
  // However this ends: the writes noted for it are needed until it is swapped in.
  struct Finish {
    QPointer<Box> box;
    std::shared_ptr<Prepared> prepared;
    ~Finish() {
      if (box) box->doneWith(prepared);
    }
  } finish{self, prepared};
  if (self->m_replacements != ticket) {
    // A newer replacement or a clear came after this one: it stands.
    if (!prepared->file.isEmpty()) removeFileAndJournals(prepared->file);
    co_return false;
  }
  if (prepared->error) {
    if (!prepared->file.isEmpty()) removeFileAndJournals(prepared->file);
    try {
      std::rethrow_exception(prepared->error);
    } catch (const SqliteError& error) {
      throw BoxError(QStringLiteral("box \"%1\": replace failed: %2").arg(self->m_name, error.message()));
    }
  }
  {
    const StepTrace step("swap in the box", self->m_name);
    self->swapIn(*prepared);
  }
  // Once the callers' frames are done with what the content came from (the reply they read), its
  // pages go back to the system.
  QTimer::singleShot(0, &returnFreedMemory);
  co_return true;
}

bool Box::isReplacing() const { return !m_inFlight.empty() && m_inFlight.back()->ticket == m_replacements; }

void Box::doneWith(const std::shared_ptr<Prepared>& prepared) {
  prepared->settled = true;
  std::erase(m_inFlight, prepared);
  if (!isReplacing()) replacementsSettled();
}

void Box::replacementsSettled() {
  m_sinceReplacement.clear();
  for (const std::shared_ptr<QPromise<void>>& waiter : std::exchange(m_idleWaiters, {})) waiter->finish();
}

QCoro::Task<> Box::replacementsDone() {
  const QPointer<Box> self(this);
  while (self && self->isReplacing()) {
    auto waiter = std::make_shared<QPromise<void>>();
    QFuture<void> idle = waiter->future();
    waiter->start();
    self->m_idleWaiters.push_back(std::move(waiter));
    // A box that goes drops its waiters, which ends the wait.
    co_await idle;
  }
}

void Box::noteWrite(const BoxKey& key, std::optional<QByteArray> blob, const QVariant& value) {
  m_sinceReplacement.push_back({key, std::move(blob), value});
}

void Box::replayOnto(SqliteDatabase& db) const {
  if (m_sinceReplacement.empty()) return;
  SqliteStatement insert = db.prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)");
  SqliteStatement erase = db.prepare("DELETE FROM entries WHERE key = ?");
  for (const Write& write : m_sinceReplacement) {
    SqliteStatement& statement = write.blob ? insert : erase;
    if (write.key.isInt())
      statement.bindInt(1, write.key.toInt());
    else
      statement.bindText(1, write.key.toText());
    if (write.blob) statement.bindBlob(2, *write.blob);
    statement.step();
    statement.reset();
  }
}

void Box::replayInMemory() {
  for (Write& write : m_sinceReplacement) {
    if (write.blob) {
      store(write.key, std::move(write.value));
      noteKey(write.key);
    } else {
      const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), write.key,
                                       [](const Entry& entry, const BoxKey& k) { return entry.key < k; });
      if (it != m_entries.end() && it->key == write.key) m_entries.erase(it);
    }
  }
  m_sinceReplacement.clear();
}

void Box::finishReplacements() {
  if (m_inFlight.empty()) return;
  const std::vector<std::shared_ptr<Prepared>> running = m_inFlight;
  for (const std::shared_ptr<Prepared>& prepared : running) {
    prepared->done.waitForFinished();
    const bool newest = prepared->ticket == m_replacements && !prepared->error;
    if (newest) {
      try {
        const StepTrace step("swap in the box at the end of the run", m_name);
        swapIn(*prepared);
        prepared->swapped = true;
      } catch (const std::exception& error) {
        qCCritical(lcBoxWork).noquote()
            << "box" << m_name << "could not take its last replacement in:" << error.what();
      }
    }
    if (!prepared->file.isEmpty()) removeFileAndJournals(prepared->file);
    // Its task, should it still run, finds it done and touches no file.
    prepared->file.clear();
    doneWith(prepared);
  }
}

void Box::swapIn(Prepared& prepared) {
  settle();  // entries lent to a reader come back before they are replaced
  if (prepared.file.isEmpty()) {
    // Kept in memory: its own database takes the content here, in one transaction.
    m_db->transaction([&] {
      m_db->exec("DELETE FROM entries");
      SqliteStatement insert = m_db->prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)");
      for (qsizetype i = 0; i < prepared.blobs.size(); ++i) {
        const BoxKey& key = prepared.entries[size_t(i)].key;
        if (key.isInt())
          insert.bindInt(1, key.toInt());
        else
          insert.bindText(1, key.toText());
        insert.bindBlob(2, prepared.blobs[i]);
        insert.step();
        insert.reset();
      }
      replayOnto(*m_db);
    });
  } else {
    if (!m_sinceReplacement.empty()) {
      // What was put or removed while the file was made goes into it before it takes the box's
      // place; a failure here leaves the old file, which has those writes already.
      try {
        SqliteDatabase next(prepared.file);
        next.transaction([&] { replayOnto(next); });
        next.checkpointAndClose();
      } catch (const SqliteError& error) {
        removeFileAndJournals(prepared.file);
        throw BoxError(QStringLiteral("box \"%1\": replace failed: %2").arg(m_name, error.message()));
      }
    }
    // Closing folds the write-ahead log into the old file, which is then whole on its own; the
    // rename puts the new one in its place at once. A log that cannot be folded in stays beside the
    // path, where the new file would read it as its own: the old box stays then.
    try {
      m_db->checkpointAndClose();
    } catch (const SqliteError& error) {
      removeFileAndJournals(prepared.file);
      throw BoxError(QStringLiteral("box \"%1\": replace failed: %2").arg(m_name, error.message()));
    }
    m_db.reset();
    // The old file goes on a worker, under another name, once the new one has its place.
    QString former = m_path + QStringLiteral(".former-%1").arg(prepared.ticket);
    if (!keepUnderAnotherName(m_path, former)) former.clear();
    const bool moved =
        std::rename(QFile::encodeName(prepared.file).constData(), QFile::encodeName(m_path).constData()) == 0;
    if (!former.isEmpty()) {
      if (moved)
        m_workers->start([former] { QFile::remove(former); });
      else
        QFile::remove(former);  // the old file keeps its place, and its name there
    }
    try {
      m_db = std::make_unique<SqliteDatabase>(m_path);
      configure(*m_db);
    } catch (const SqliteError& error) {
      qCCritical(lcBoxWork).noquote() << "box" << m_name << "cannot be opened again (" << error.message()
                                      << "): it goes on in memory for this run without saving anything";
      m_db = SqliteDatabase::inMemory();
      configure(*m_db);
      m_path.clear();
    }
    if (!moved) {
      removeFileAndJournals(prepared.file);
      throw BoxError(
          QStringLiteral("box \"%1\": replace failed: the new file could not take the old one's place")
              .arg(m_name));
    }
  }
  // The entries replaced are freed on a worker: tens of thousands of them are as many frees. The
  // blocks their stored bytes were kept in go with them.
  releaseInBackground(std::exchange(m_entries, std::move(prepared.entries)),
                      std::exchange(m_kept, std::move(prepared.kept)), std::exchange(prepared.blobs, {}));
  m_nextKey = prepared.byKeys ? std::max(m_nextKey, prepared.nextKey) : prepared.nextKey;
  replayInMemory();
  emit changed();
}

}  // namespace platform
