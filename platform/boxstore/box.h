#pragma once

#include "platform/boxstore/box_key.h"

#include <QList>
#include <QObject>
#include <QVariant>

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
class Box : public QObject {
  Q_OBJECT
 public:
  ~Box() override;

  const QString& name() const { return m_name; }
  int size() const { return int(m_entries.size()); }
  bool isEmpty() const { return m_entries.empty(); }
  bool containsKey(const BoxKey& key) const { return find(key) != m_entries.end(); }
  QVariant get(const BoxKey& key, const QVariant& defaultValue = {}) const;

  // In key order.
  QList<BoxKey> keys() const;
  QList<QVariant> values() const;
  template <class T>
  QList<T> valuesAs() const {
    decodeAll();
    QList<T> list;
    list.reserve(size());
    for (const Entry& entry : m_entries) list.append(entry.value.template value<T>());
    return list;
  }
  template <class F>
  void forEach(F&& visit) const {
    decodeAll();
    for (const Entry& entry : m_entries) visit(entry.key, std::as_const(entry.value));
  }

  // Adds under the next integer key (one past the largest integer key the box has held) and returns
  // it. Throws BoxError when no integer key is left after the largest one.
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

 signals:
  void changed();

 private:
  friend class BoxStore;
  Box(QString name, std::unique_ptr<SqliteDatabase> db, const AdapterSet& adapters, QObject* parent);
  void load();
  QByteArray encode(const QVariant& value) const;
  QVariant normalized(const QVariant& value) const;

  struct Entry {
    Entry(BoxKey k, QVariant v) : key(std::move(k)), value(std::move(v)) {}
    BoxKey key;
    mutable QVariant value;  // while pending: the checked bytes of the value, not yet built
    mutable bool pending = false;
    mutable bool placed = false;  // a box object in `value` knows its box and key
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
  std::unique_ptr<SqliteDatabase> m_db;
  const AdapterSet& m_adapters;
  std::vector<Entry> m_entries;  // sorted by key
  // From 0 to 2^63: one past the largest key, which may itself be the largest qint64.
  quint64 m_nextKey = 0;
};

}  // namespace platform
