#pragma once

#include "platform/boxstore/box_key.h"
#include "platform/boxstore/kept_bytes.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class AdapterSet;
class SqliteDatabase;

// One named box: entries under integer or text keys, held in memory and written through to its
// SQLite file. Every write is one transaction; the memory view changes only after it committed, so
// a failed write (BoxError) leaves both as they were.
//
// Opening checks every stored value (a damaged one fails the open) but keeps the bytes; a value is
// built on its first read. A box of twenty thousand doctors thus opens at start-up at the cost of
// reading its file, and only the screens that use the doctors pay for building them.
//
// A record that is a box object (box_object.h) knows, whenever it is read from a box, the box and
// its key there.
//
// A box opened in the background (BoxStore::openBoxInBackground) reads its file and builds every
// value on a worker thread instead: the box is there at once and its content arrives later. A
// reader awaits loaded() first; one that does not waits for the worker at its first access.
class Box : public QObject {
  Q_OBJECT
 public:
  ~Box() override;

  // False while a background open is still reading the file.
  bool isLoaded() const { return !m_pending; }
  // Completes once the content is in memory (at once for a box opened in the foreground).
  QCoro::Task<> loaded();

  const QString& name() const { return m_name; }
  // False for a box kept in memory for this run only (its file could not be opened, or a damaged
  // one could not be moved aside): what is written to it is not kept on the device.
  bool isSavedToFile() const {
    settle();
    return !m_path.isEmpty();
  }
  // Where the damaged file this box found was moved aside when it was opened, handed out once (so
  // that the user is told once); empty when nothing was moved, and after the first call.
  QString takeMovedAside() {
    settle();
    return std::exchange(m_movedAside, QString());
  }
  int size() const {
    settle();
    return int(m_entries.size());
  }
  bool isEmpty() const {
    settle();
    return m_entries.empty();
  }
  bool containsKey(const BoxKey& key) const { return find(key) != m_entries.end(); }
  QVariant get(const BoxKey& key, const QVariant& defaultValue = {}) const;

  // In key order.
  QList<BoxKey> keys() const;
  QList<QVariant> values() const;
  // Builds (and tells their place to) at most `count` values not read yet; true once every value
  // is read. A reader of the whole box spreads that work over several turns of the event loop
  // with it, then takes the values at no cost.
  bool readSome(qsizetype count) const;
  template <class T>
  QList<T> valuesAs() const {
    decodeAll();
    QList<T> list;
    list.reserve(size());
    for (const Entry& entry : m_entries) list.append(entry.value->template value<T>());
    return list;
  }
  template <class F>
  void forEach(F&& visit) const {
    decodeAll();
    for (const Entry& entry : m_entries) visit(entry.key, std::as_const(*entry.value));
  }

  // Writes while a background replacement runs (see replaceAllInBackground) are ordered after it:
  // put and remove take effect at once and again on the replacement's content when it is swapped
  // in, so the swap never undoes them. add and addAll are refused then (BoxError): the keys they
  // hand out would be taken by the replacement's own. clear and the foreground replacements win
  // over a replacement under way, which is dropped.
  //
  // Adds under the next integer key (one past the largest integer key the box has held) and returns
  // it. Throws BoxError when no integer key is left after the largest one, or while a background
  // replacement runs.
  qint64 add(const QVariant& value);
  QList<qint64> addAll(const QList<QVariant>& values);
  void put(const BoxKey& key, const QVariant& value);
  void remove(const BoxKey& key);
  void clear();
  // Clears the box and adds `values`, in one transaction: a crash leaves the old content or the new.
  // The keys go on from the largest one, or start again at 0 when they would run out.
  void replaceAll(const QList<QVariant>& values);
  // Clears the box and puts `entries` under their keys, in one transaction.
  void replaceEntries(const QList<QPair<BoxKey, QVariant>>& entries);

  // The same replacements with the work off the UI thread: `make` runs on a worker thread (it
  // must touch no object of the UI thread) and returns the new content, which is encoded and
  // written to a new file there; back on the UI thread that file takes the place of the box's own
  // and the memory view changes, in one step, so that a crash leaves the old content or the new.
  // A `make` that throws, or a write that fails, leaves the box as it was and fails the task with
  // that error. A newer replacement or a clear, started before this one is swapped in, wins: this
  // one's result is dropped and the task returns false. One still pending when the store goes (the
  // program's end) is finished then, in the foreground (BoxStore::finishPendingWrites).
  //
  // `make` may give a reply's rows as they are (QJsonObject): each is kept as the map it reads as,
  // built one at a time while it is written, never all at once.
  QCoro::Task<bool> replaceAllInBackground(std::function<QList<QVariant>()> make);
  QCoro::Task<bool> replaceEntriesInBackground(std::function<QList<QPair<BoxKey, QVariant>>()> make);
  // True from the start of a background replacement until it is swapped in or dropped; one that a
  // clear or a foreground replacement overtook (and that will be dropped) no longer counts.
  bool isReplacing() const;
  // Completes once no background replacement runs (at once when none does, or the box goes). A
  // reader that must see what a replacement under way brings awaits it before reading.
  QCoro::Task<> replacementsDone();

  // Reads every entry on a worker, in key order: `visit` is given each key and its value, the
  // values not read yet built there for the visit alone (a box that keeps its stored bytes keeps
  // them). The entries are lent to the worker meanwhile, as a background open holds them: a reader
  // on this thread that does not await loaded() waits for the worker at its first access. `visit`
  // must touch no object of the UI thread; what it throws fails the task. For a reader of a box of
  // tens of thousands of entries that takes what it made from them in one step.
  QCoro::Task<> visitInBackground(std::function<void(const BoxKey& key, const QVariant& value)> visit);

  // A box of tens of thousands of entries that are read seldom (a cache shown only when the backend
  // cannot be reached) keeps what a background replacement writes as its stored bytes, compressed
  // (KeptBytes), as an open does: each value is built at its first read. Off by default; see
  // BoxStore::openBoxInBackground for the open of such a box.
  void setKeepsWrittenBytes(bool keep) { m_keepsWrittenBytes = keep; }

 signals:
  void changed();

 private:
  friend class BoxStore;
  struct Entry;
  struct Loaded;
  struct Prepared;
  Box(QString name, std::unique_ptr<SqliteDatabase> db, const AdapterSet& adapters, QObject* parent);
  void load();
  // What an open keeps of the values it checked: each built (and equal texts shared), or the stored
  // bytes, as they are or compressed, each value built at its first read.
  enum class Reading { built, bytes, compressedBytes };
  // Reads the table in key order.
  static Loaded readContent(SqliteDatabase& db, const AdapterSet& adapters, Reading reading);
  static void configure(SqliteDatabase& db);
  void adopt(Loaded&& loaded);
  // Takes in what a background open read, waiting for it when it is not done yet.
  void settle() const;
  QByteArray encode(const QVariant& value) const;
  QVariant normalized(const QVariant& value) const;
  static QVariant normalizedValue(const QVariant& value);
  // Runs `fill` on a worker with the file to write and the next key set; swaps in its result.
  QCoro::Task<bool> replaceInBackground(std::function<void(Prepared&)> fill);
  static void writeReplacement(Prepared& prepared, const AdapterSet& adapters);
  void swapIn(Prepared& prepared);
  // The puts and removes made while the newest replacement ran, applied to its file (on disk or, for
  // a box kept in memory, the box's own database inside the swap's transaction).
  void replayOnto(SqliteDatabase& db) const;
  void replayInMemory();
  // Notes a foreground write made while a replacement runs, to be done again on its content.
  void noteWrite(const BoxKey& key, std::optional<QByteArray> blob, const QVariant& value);
  // At the end of the run: waits for the workers' files (the store's pool is waited for first), swaps
  // in the newest replacement and removes the files of the others, in the foreground.
  void finishReplacements();
  void doneWith(const std::shared_ptr<Prepared>& prepared);
  // No replacement that would change the box runs any more: its notes go, its waiters are told.
  void replacementsSettled();

  // A box may hold a hundred thousand entries not read yet: such an entry is its key and the number
  // of its stored bytes in the box's kept bytes (48 bytes on a 64-bit build, where one holding its
  // value in place would take 72), its value built at its first read.
  struct KeptAt {
    quint32 number;
  };
  struct Entry {
    Entry(BoxKey k, QVariant v) : key(std::move(k)), value(std::make_unique<QVariant>(std::move(v))) {}
    Entry(BoxKey k, KeptAt at) : key(std::move(k)), kept(at.number) {}
    bool isPending() const { return !value; }
    BoxKey key;
    mutable std::unique_ptr<QVariant> value;  // none while pending
    mutable quint32 kept = 0;                 // while pending: its number in the kept bytes
    mutable bool placed = false;              // a box object in `value` knows its box and key
  };
  struct Loaded {
    std::vector<Entry> entries;
    KeptBytes kept;  // the stored bytes of the pending entries, which go with them when lent
    quint64 nextKey = 0;
    std::unique_ptr<SqliteDatabase> db;  // a background open hands its connection over
    std::exception_ptr error;
  };
  std::vector<Entry>::const_iterator find(const BoxKey& key) const;
  void store(const BoxKey& key, QVariant value);
  const QVariant& valueOf(const Entry& entry, class TextCache* cache = nullptr) const;
  void place(const Entry& entry) const;
  void decodeAll() const;
  // The next integer key follows every non-negative integer key seen.
  void noteKey(const BoxKey& key);
  // The first of `count` consecutive free integer keys from the next one; nothing (freeKeys) or
  // BoxError (reserveKeys) when they would pass the largest integer.
  std::optional<qint64> freeKeys(qsizetype count) const;
  qint64 reserveKeys(qsizetype count) const;

  QString m_name;
  QString m_path;  // empty for a box kept in memory only
  QString m_movedAside;
  std::unique_ptr<SqliteDatabase> m_db;
  const AdapterSet& m_adapters;
  class QThreadPool* m_workers = nullptr;
  bool m_pending = false;  // a background open under way
  bool m_keepsWrittenBytes = false;
  // The stored bytes of the pending entries, in a few blocks (compressed for a box that keeps what it
  // writes): tens of thousands of small blocks, one per entry, would be spread over the pages a
  // replacement's source (a reply's rows) took, and keep them from going back to the system once
  // that is freed.
  mutable KeptBytes m_kept;  // let go of once every value is built
  QFuture<std::shared_ptr<Loaded>> m_loading;
  quint64 m_replacements = 0;  // the newest full replacement or clear started
  // Every background replacement not yet swapped in or dropped, the newest last.
  std::vector<std::shared_ptr<Prepared>> m_inFlight;
  // Foreground puts (with their bytes) and removes (none) since the newest replacement started.
  struct Write {
    BoxKey key;
    std::optional<QByteArray> blob;
    QVariant value;
  };
  std::vector<Write> m_sinceReplacement;
  std::vector<std::shared_ptr<QPromise<void>>> m_idleWaiters;
  std::vector<Entry> m_entries;  // sorted by key
  // From 0 to 2^63: one past the largest key, which may itself be the largest qint64.
  quint64 m_nextKey = 0;
};

}  // namespace platform
