/*
 * Keeps a keyed collection of values in a sorted vector and writes each change through to an
 * SQLite table. An open reads the table in key order, checks each value's bytes and either builds
 * the values or keeps the bytes, from which a value is built when it is first read. Writers encode
 * first, commit one transaction, and only then change the vector, the next free integer key and
 * the kept bytes, and emit changed(). Methods that touch the entries call settle() first, directly
 * or through find() or decodeAll(), because a background open may still hold the content.
 */
#include "platform/boxstore/box.h"

#include "platform/boxstore/byte_io.h"
#include "platform/boxstore/ordered_map.h"
#include "platform/boxstore/sqlite_db.h"
#include "platform/boxstore/type_adapter.h"

#include <sqlite3.h>

#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace platform {

namespace {
// Binds by the key's own type, so integer 5 and text "5" stay two different keys in the table.
void bindKey(SqliteStatement& statement, int index, const BoxKey& key) {
  if (key.isInt())
    statement.bindInt(index, key.toInt());
  else
    statement.bindText(index, key.toText());
}

// Rethrows a database failure as the store's own error.
template <class F>
void guarded(const QString& box, const char* what, F&& work) {
  // Only SqliteError is translated; any other exception thrown by `work` passes through unchanged.
  try {
    work();
  } catch (const SqliteError& error) {
    // One arg() call with all three texts fills the places in a single pass, so a box name that
    // itself contains "%2" is left as it is.
    throw BoxError(
        QStringLiteral("box \"%1\": %2 failed: %3").arg(box, QLatin1String(what), error.message()));
  }
}
}  // namespace

Box::Box(QString name, std::unique_ptr<SqliteDatabase> db, const AdapterSet& adapters, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_db(std::move(db)), m_adapters(adapters) {}

// Defined here because the header only forward-declares SqliteDatabase, and destroying the
// unique_ptr needs the complete type.
Box::~Box() = default;

void Box::load() { adopt(readContent(*m_db, m_adapters, Reading::bytes)); }

void Box::configure(SqliteDatabase& db) {
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=NORMAL");
  // The key column has no declared type, so SQLite converts nothing: an integer stays an integer
  // and a text a text, which readContent relies on when it asks for the column type.
  db.exec("CREATE TABLE IF NOT EXISTS entries (key PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
}

Box::Loaded Box::readContent(SqliteDatabase& db, const AdapterSet& adapters, Reading reading) {
  configure(db);
  Loaded loaded;
  std::vector<Entry>& entries = loaded.entries;
  const bool build = reading == Reading::built;
  if (reading == Reading::compressedBytes) loaded.kept = KeptBytes(KeptBytes::Form::compressed);
  TextCache cache;
  bool ordered = true;
  // The table's primary-key order is the box's order: integers ascending, then texts.
  SqliteStatement select = db.prepare("SELECT key, value FROM entries ORDER BY key");
  while (select.step()) {
    const bool intKey = select.columnType(0) == SQLITE_INTEGER;
    BoxKey key = intKey ? BoxKey(select.columnInt(0)) : BoxKey(select.columnText(0));
    const QByteArray bytes = select.columnBlobView(1);
    // Negative keys do not count towards the next key: keys -3, 2 and 7 give 8. The sum is made
    // unsigned because the largest qint64 plus one would overflow a signed one.
    if (key.isInt() && key.toInt() >= 0) loaded.nextKey = qMax(loaded.nextKey, quint64(key.toInt()) + 1);
    // Comparing each key with the one before it is enough to notice any departure from BoxKey's
    // own order, which the binary searches in find() and store() depend on.
    if (!entries.empty() && !(entries.back().key < key)) ordered = false;
    BoxReader reader(bytes, &adapters, build ? &cache : nullptr);
    QVariant value;
    // Both branches walk the whole value, so damaged bytes fail the open even when nothing is
    // built.
    if (build)
      value = reader.read();
    else
      reader.skip();
    if (!reader.atEnd())
      throw BoxReadError(QStringLiteral("trailing bytes after the value of key %1").arg(key.toText()));
    if (build)
      entries.emplace_back(std::move(key), std::move(value));
    else
      entries.emplace_back(std::move(key), KeptAt{loaded.kept.append(bytes)});
  }
  loaded.kept.finish();
  // Read without knowing their count: the room the list grew by beyond it goes.
  entries.shrink_to_fit();
  // A text order that differs from ours: placed in ours.
  if (!ordered)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return loaded;
}

// Entries and kept bytes move together, since a pending entry holds only a number that has a
// meaning in its own KeptBytes.
void Box::adopt(Loaded&& loaded) {
  if (loaded.db) m_db = std::move(loaded.db);
  m_entries = std::move(loaded.entries);
  m_kept = std::move(loaded.kept);
  // Takes the larger one, so adopting content never lowers the next key.
  m_nextKey = qMax(m_nextKey, loaded.nextKey);
}

const QVariant& Box::valueOf(const Entry& entry, TextCache* cache) const {
  if (entry.isPending()) {
    // The bytes passed the check when they were read or written, so building the value cannot fail.
    BoxReader reader(m_kept.at(entry.kept), &m_adapters, cache);
    entry.value = std::make_unique<QVariant>(reader.read());
  }
  // Placing waits until here because it needs the Box itself, which the static readContent does
  // not have.
  if (!entry.placed) place(entry);
  return *entry.value;
}

// Done on the first read rather than at the write: a record written is usually no longer held by
// its writer then, so telling it its place copies nothing.
void Box::place(const Entry& entry) const {
  // Set before the type is looked at, so plain values and types without an adapter are not
  // examined again at later reads.
  entry.placed = true;
  QVariant& value = *entry.value;
  if (value.typeId() < QMetaType::User) return;
  if (const TypeAdapter* adapter = m_adapters.byMetaType(value.typeId()))
    adapter->place(value, const_cast<Box*>(this), entry.key);
}

void Box::decodeAll() const {
  settle();
  TextCache cache;
  for (const Entry& entry : m_entries)
    if (entry.isPending() || !entry.placed) valueOf(entry, &cache);
  // Every value is built: no entry reads from the stored bytes any more.
  m_kept = KeptBytes();
}

// With five values unread and a count of 2, the calls return false, false and true: the first two
// build two each and stop at the next unread one, the third builds the last and reaches the end.
bool Box::readSome(qsizetype count) const {
  settle();
  TextCache cache;
  for (const Entry& entry : m_entries) {
    if (!entry.isPending() && entry.placed) continue;
    if (count-- <= 0) return false;
    valueOf(entry, &cache);
  }
  m_kept = KeptBytes();
  return true;
}

void Box::noteKey(const BoxKey& key) {
  if (!key.isInt() || key.toInt() < 0) return;
  const quint64 next = quint64(key.toInt()) + 1;  // at most 2^63: no overflow in 64 unsigned bits
  if (next > m_nextKey) m_nextKey = next;
}

// The free keys run from m_nextKey to 2^63 - 1, so kEnd - m_nextKey is how many are left. With
// m_nextKey at 2^63 - 1, a count of 1 still fits and a count of 2 gives nothing.
std::optional<qint64> Box::freeKeys(qsizetype count) const {
  constexpr quint64 kEnd = quint64(std::numeric_limits<qint64>::max()) + 1;
  if (quint64(count) > kEnd - m_nextKey) return std::nullopt;
  return qint64(m_nextKey);
}

// Changes nothing itself: addAll moves m_nextKey on after its commit, so a failed insert uses up
// no key.
qint64 Box::reserveKeys(qsizetype count) const {
  const std::optional<qint64> first = freeKeys(count);
  if (!first)
    throw BoxError(QStringLiteral("box \"%1\": no integer key is left after the largest one").arg(m_name));
  return *first;
}

std::vector<Box::Entry>::const_iterator Box::find(const BoxKey& key) const {
  settle();
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                   [](const Entry& entry, const BoxKey& k) { return entry.key < k; });
  return (it != m_entries.end() && it->key == key) ? it : m_entries.end();
}

// Changes memory only and keeps the vector sorted, inserting at the place the binary search found.
// Callers have settled the box and committed the row before.
void Box::store(const BoxKey& key, QVariant value) {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const Entry& entry, const BoxKey& k) { return entry.key < k; });
  if (it != m_entries.end() && it->key == key) {
    it->value = std::make_unique<QVariant>(std::move(value));
    // The new value has not been told its box and key yet, so the next read must place it.
    it->placed = false;
  } else
    m_entries.emplace(it, key, std::move(value));
}

QByteArray Box::encode(const QVariant& value) const {
  BoxWriter writer(&m_adapters);
  writer.write(value);
  return writer.take();
}

// What reading the value back would give, so that the memory view and a later start agree.
QVariant Box::normalized(const QVariant& value) const { return normalizedValue(value); }

QVariant Box::normalizedValue(const QVariant& value) {
  // Tested ahead of the switch because a custom type gets its id at run time and cannot be a case
  // label.
  if (value.metaType() == QMetaType::fromType<OrderedMap>()) {
    QVariantMap map;
    for (const auto& [key, item] : *static_cast<const OrderedMap*>(value.constData()))
      map.insert(key, normalizedValue(item));
    return map;
  }
  switch (value.typeId()) {
    case QMetaType::QJsonObject:
      return normalizedValue(QVariant(value.toJsonObject().toVariantMap()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      // Every integer type listed becomes a qint64: an int 5 is held as a qlonglong 5.
      return QVariant(value.toLongLong());
    case QMetaType::Float:
      return QVariant(value.toDouble());
    case QMetaType::Nullptr:
      return {};
    case QMetaType::QStringList: {
      QVariantList list;
      for (const QString& item : value.toStringList()) list.append(item);
      return list;
    }
    case QMetaType::QVariantList: {
      QVariantList list = value.toList();
      for (QVariant& item : list) item = normalizedValue(item);
      return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      QVariantMap map;
      if (value.typeId() == QMetaType::QVariantMap) {
        map = value.toMap();
      } else {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
      }
      // Nested values are normalized too, so an int inside a list inside a map is widened like one
      // at the top.
      for (auto it = map.begin(); it != map.end(); ++it) it.value() = normalizedValue(it.value());
      return map;
    }
    default:
      return value;
  }
}

// The default stands in for an absent key only; a key stored with an invalid QVariant returns
// that.
QVariant Box::get(const BoxKey& key, const QVariant& defaultValue) const {
  const auto it = find(key);
  return it == m_entries.end() ? defaultValue : valueOf(*it);
}

QList<BoxKey> Box::keys() const {
  settle();
  QList<BoxKey> list;
  list.reserve(size());
  for (const Entry& entry : m_entries) list.append(entry.key);
  return list;
}

QList<QVariant> Box::values() const {
  QList<QVariant> list;
  // Must come before the loop, which dereferences entry.value: that pointer is null while an entry
  // is pending.
  decodeAll();
  list.reserve(size());
  for (const Entry& entry : m_entries) list.append(*entry.value);
  return list;
}

qint64 Box::add(const QVariant& value) { return addAll({value}).constFirst(); }

QList<qint64> Box::addAll(const QList<QVariant>& values) {
  settle();
  if (isReplacing())
    throw BoxError(QStringLiteral("box \"%1\": cannot add while a background replacement runs").arg(m_name));
  QList<QByteArray> blobs;
  blobs.reserve(values.size());
  // Encoding everything before the transaction means that a value that cannot be encoded throws
  // before the file or the memory is touched.
  for (const QVariant& value : values) blobs.append(encode(value));
  const qint64 first = reserveKeys(values.size());
  QList<qint64> keys;
  keys.reserve(values.size());
  guarded(m_name, "add", [&] {
    m_db->transaction([&] {
      SqliteStatement insert = m_db->prepare("INSERT INTO entries (key, value) VALUES (?, ?)");
      for (qsizetype i = 0; i < blobs.size(); ++i) {
        insert.bindInt(1, first + i);
        insert.bindBlob(2, blobs[i]);
        insert.step();
        // Makes the statement ready to run again with the next key and blob.
        insert.reset();
      }
    });
  });
  for (qsizetype i = 0; i < values.size(); ++i) {
    keys.append(first + i);
    store(BoxKey(first + i), normalized(values[i]));
  }
  // Three values added from key 5 take 5, 6 and 7 and leave 8 as the next key.
  m_nextKey = quint64(first) + quint64(values.size());
  emit changed();
  return keys;
}

void Box::put(const BoxKey& key, const QVariant& value) {
  settle();
  const QByteArray blob = encode(value);
  guarded(m_name, "put", [&] {
    m_db->transaction([&] {
      SqliteStatement insert = m_db->prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)");
      bindKey(insert, 1, key);
      insert.bindBlob(2, blob);
      insert.step();
    });
  });
  QVariant stored = normalized(value);
  // Must come before store(), which moves `stored` away.
  if (isReplacing()) noteWrite(key, blob, stored);
  store(key, std::move(stored));
  noteKey(key);
  emit changed();
}

void Box::remove(const BoxKey& key) {
  const bool present = containsKey(key);
  if (present) {
    guarded(m_name, "remove", [&] {
      m_db->transaction([&] {
        SqliteStatement erase = m_db->prepare("DELETE FROM entries WHERE key = ?");
        bindKey(erase, 1, key);
        erase.step();
      });
    });
    // Looked up again and erased only after the commit. m_nextKey is not lowered, so a removed
    // integer key is not handed out again by this object.
    m_entries.erase(find(key));
  }
  // A key that the replacement under way brings is gone once it is in, too.
  if (isReplacing()) noteWrite(key, std::nullopt, QVariant());
  if (present) emit changed();
}

void Box::clear() {
  settle();
  ++m_replacements;  // a refill under way would bring back what was cleared
  replacementsSettled();
  guarded(m_name, "clear", [&] { m_db->transaction([&] { m_db->exec("DELETE FROM entries"); }); });
  // m_nextKey stays as it is: after clearing a box that held keys 0 to 4, the next add gets 5.
  m_entries.clear();
  m_kept = KeptBytes();
  emit changed();
}

void Box::replaceAll(const QList<QVariant>& values) {
  settle();
  ++m_replacements;
  replacementsSettled();
  QList<QByteArray> blobs;
  blobs.reserve(values.size());
  for (const QVariant& value : values) blobs.append(encode(value));
  // Every old key goes in the same transaction, so when the keys would run out they can start anew.
  const qint64 first = freeKeys(values.size()).value_or(0);
  guarded(m_name, "replace", [&] {
    m_db->transaction([&] {
      m_db->exec("DELETE FROM entries");
      SqliteStatement insert = m_db->prepare("INSERT INTO entries (key, value) VALUES (?, ?)");
      for (qsizetype i = 0; i < blobs.size(); ++i) {
        insert.bindInt(1, first + i);
        insert.bindBlob(2, blobs[i]);
        insert.step();
        insert.reset();
      }
    });
  });
  // Integer keys sort before text keys, so the new entries can simply be laid out in order.
  m_entries.clear();
  m_kept = KeptBytes();
  m_entries.reserve(size_t(values.size()));
  for (qsizetype i = 0; i < values.size(); ++i)
    m_entries.emplace_back(BoxKey(first + i), normalized(values[i]));
  // Assigned rather than raised, because numbering that started again at 0 has to bring the next
  // key down: three values from 0 leave 3.
  m_nextKey = quint64(first) + quint64(values.size());
  emit changed();
}

void Box::replaceEntries(const QList<QPair<BoxKey, QVariant>>& entries) {
  settle();
  ++m_replacements;
  replacementsSettled();
  QList<QByteArray> blobs;
  blobs.reserve(entries.size());
  for (const auto& entry : entries) blobs.append(encode(entry.second));
  guarded(m_name, "replace", [&] {
    m_db->transaction([&] {
      m_db->exec("DELETE FROM entries");
      // The list may name a key twice. The later entry then wins here, and store() below
      // overwrites in the same order, so file and memory agree.
      SqliteStatement insert = m_db->prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)");
      for (qsizetype i = 0; i < entries.size(); ++i) {
        bindKey(insert, 1, entries[i].first);
        insert.bindBlob(2, blobs[i]);
        insert.step();
        insert.reset();
      }
    });
  });
  m_entries.clear();
  m_kept = KeptBytes();
  // The entries may come in any order, so each goes through store() to find its sorted place
  // instead of being appended as in replaceAll.
  for (const auto& [key, value] : entries) {
    store(key, normalized(value));
    noteKey(key);
  }
  emit changed();
}

}  // namespace platform
