#pragma once

#include "platform/boxstore/box_error.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class TypeAdapter;

// The kinds of value the store writes itself. A record of a registered adapter is written with the
// kind kRecordBase + its type id.
enum class ValueKind : quint8 {
  None = 0,
  Integer = 1,  // signed 64-bit, little-endian
  Double = 2,   // IEEE 754 binary64, little-endian
  Bool = 3,     // one byte, 0 or 1
  String = 4,   // UTF-8 length as unsigned 32-bit little-endian, then the bytes
  Bytes = 5,    // length as unsigned 32-bit little-endian, then the bytes
  List = 10,    // count as unsigned 32-bit little-endian, then that many values
  Map = 11,     // count as unsigned 32-bit little-endian, then that many (text key, value) pairs
};
inline constexpr int kRecordBase = 32;
inline constexpr int kMaxTypeId = 255 - kRecordBase;
// How deep lists, maps and records may nest inside one value. The stored values nest three or four
// levels; the bound keeps a crafted file from exhausting the stack of the reader, which walks a
// value recursively, and the writer refuses what the reader would refuse.
inline constexpr int kMaxNesting = 64;

// The adapters known to one store, by type id and by record type.
class AdapterSet {
 public:
  // Throws BoxError for an id out of range or already taken.
  void add(std::unique_ptr<TypeAdapter> adapter);
  const TypeAdapter* byTypeId(int typeId) const { return m_byId.value(typeId); }
  const TypeAdapter* byMetaType(int metaTypeId) const { return m_byMeta.value(metaTypeId); }

 private:
  std::vector<std::unique_ptr<TypeAdapter>> m_adapters;
  QHash<int, const TypeAdapter*> m_byId;
  QHash<int, const TypeAdapter*> m_byMeta;
};

class BoxWriter {
 public:
  explicit BoxWriter(const AdapterSet* adapters = nullptr) : m_adapters(adapters) {}

  void writeByte(quint8 value) { m_bytes.append(char(value)); }
  void writeUint32(quint32 value);
  void writeInt64(qint64 value);
  void writeDouble(double value);
  void writeRawString(const QString& value);  // length and UTF-8 bytes, no kind byte

  // Any value: none, numbers, booleans, texts, byte arrays, lists, maps (an OrderedMap in its own
  // key order) and registered records. Throws BoxError for a value of a type the store cannot
  // write, or one nested deeper than kMaxNesting.
  void write(const QVariant& value);
  void writeText(const std::optional<QString>& value);
  // Writes a record's fields in the layout readFields() takes: the count, then each index and value.
  void writeTextFields(std::initializer_list<std::optional<QString>> fields);

  const QByteArray& bytes() const { return m_bytes; }
  QByteArray take() { return std::move(m_bytes); }

 private:
  void writeMapEntry(const QString& key, const QVariant& value);
  void writeJson(const QJsonValue& value);
  const AdapterSet* m_adapters;
  QByteArray m_bytes;
  int m_depth = 0;
};

// Shares the texts that repeat from record to record (zones, classes, regions) while a box is read,
// so that twenty thousand doctors of one zone hold one copy of its name. One small table per field
// index; a miss simply replaces the slot.
class TextCache {
 public:
  QString text(const char* utf8, qsizetype size, int field);

 private:
  static constexpr int kFields = 8;
  static constexpr int kSlots = 64;
  struct Slot {
    size_t hash = 0;
    QString text;
  };
  Slot m_slots[kFields][kSlots];
};

class BoxReader {
 public:
  explicit BoxReader(QByteArrayView bytes, const AdapterSet* adapters = nullptr, TextCache* cache = nullptr)
      : m_data(bytes.data()), m_size(bytes.size()), m_adapters(adapters), m_cache(cache) {}

  quint8 readByte();
  quint32 readUint32();
  qint64 readInt64();
  double readDouble();
  QString readRawString();

  // One value of any kind the store knows; none reads as an invalid QVariant. Throws BoxReadError,
  // "Not enough bytes available." when the bytes end early, and for a value nested deeper than
  // kMaxNesting.
  QVariant read();
  // Walks past one value of any kind, checking it as read() would, without building it.
  void skip();
  // Walks past a record laid out as readTextFields() takes it, with the same checks.
  void skipTextFields(int count);
  // A value that must be a text or none.
  std::optional<QString> readText();
  // The layout of a record's fields: a count byte, then that many (index byte, value) pairs. A later
  // pair with the same index replaces an earlier one.
  QHash<int, QVariant> readFields();
  // The same layout when every field is a text or none: the value under index i goes to
  // *targets[i]; indexes past the end are read and dropped; a present value of another kind is a
  // read error. Fields whose index does not occur are left as they are.
  void readTextFields(std::optional<QString>* const* targets, int count);

  qsizetype remaining() const { return m_size - m_pos; }
  bool atEnd() const { return m_pos >= m_size; }

 private:
  const char* take(qsizetype count);
  friend class NestingGuard;
  const char* m_data;
  qsizetype m_size;
  qsizetype m_pos = 0;
  const AdapterSet* m_adapters;
  TextCache* m_cache;
  int m_depth = 0;
};

// A value read back as a text or none: anything else is a read error naming `what`.
std::optional<QString> textOrNone(const QVariant& value, const char* what);

}  // namespace platform
