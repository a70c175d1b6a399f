/*
 * Turns QVariant values into a compact byte form and back. A value is a kind byte followed by its
 * content, and lists, maps and records recurse through the same writer or reader, whose one depth
 * counter bounds the nesting. Kind bytes from kRecordBase up hand the content to an adapter, found
 * by record type when writing and by type id when reading. The reader moves a single position
 * forward through bytes it does not own; read() and skip() must walk the same layout, or whatever
 * follows a value is misread.
 */
#include "platform/boxstore/byte_io.h"

#include "platform/boxstore/ordered_map.h"
#include "platform/boxstore/type_adapter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace platform {

// Counts one level of nesting for as long as it lives; a reader or writer that goes past
// kMaxNesting fails instead of recursing on.
class NestingGuard {
 public:
  enum Side { Reading, Writing };
  NestingGuard(int& depth, Side side) : m_depth(depth) {
    // The check comes before the increment: a constructor that throws gets no destructor call, so
    // the count stays balanced. With a limit of 64, the 64th open level passes and the 65th
    // throws.
    if (m_depth >= kMaxNesting) {
      const QString message = QStringLiteral("a value nested deeper than %1 levels").arg(kMaxNesting);
      if (side == Reading) throw BoxReadError(message);
      throw BoxError(message);
    }
    ++m_depth;
  }
  ~NestingGuard() { --m_depth; }
  // A copy would count one level down twice.
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  // Refers to the counter of the reader or writer, so nested calls on the same object, those made
  // by an adapter included, add to one count.
  int& m_depth;
};

// Every check runs before the first change, so a refused adapter leaves the set as it was; the
// adapter itself is destroyed with the argument.
void AdapterSet::add(std::unique_ptr<TypeAdapter> adapter) {
  const int id = adapter->typeId();
  // The id has to fit in the kind byte together with kRecordBase: 223 gives 32 + 223 = 255, the
  // last value a byte holds.
  if (id < 0 || id > kMaxTypeId)
    throw BoxError(QStringLiteral("type id %1 is outside 0 to %2").arg(id).arg(kMaxTypeId));
  if (m_byId.contains(id))
    throw BoxError(QStringLiteral("an adapter with type id %1 is already registered").arg(id));
  const int meta = adapter->metaType().id();
  // The writer picks an adapter by record type alone, so a second one for the same type would make
  // that choice ambiguous.
  if (m_byMeta.contains(meta))
    throw BoxError(QStringLiteral("an adapter for %1 is already registered")
                       .arg(QLatin1String(adapter->metaType().name())));
  // The hashes hold plain pointers, taken before the move below empties the argument. They stay
  // valid when the vector grows, since only the owning pointers move and not the adapters.
  m_byId.insert(id, adapter.get());
  m_byMeta.insert(meta, adapter.get());
  m_adapters.push_back(std::move(adapter));
}

void BoxWriter::writeUint32(quint32 value) {
  char buffer[4];
  qToLittleEndian(value, buffer);
  m_bytes.append(buffer, 4);
}

void BoxWriter::writeInt64(qint64 value) {
  char buffer[8];
  qToLittleEndian(value, buffer);
  m_bytes.append(buffer, 8);
}

// The bit pattern goes out as an integer, which fixes the byte order on any machine: 1.0 is
// 0x3FF0000000000000 and ends in the bytes F0 3F.
void BoxWriter::writeDouble(double value) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  writeInt64(qint64(bits));
}

// The length counts UTF-8 bytes, not characters: a text of one "é" is written with length 2.
void BoxWriter::writeRawString(const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  writeUint32(quint32(utf8.size()));
  m_bytes.append(utf8);
}

// No value is the single byte None, while an empty text is the String kind with length 0, so the
// two stay distinct when read back.
void BoxWriter::writeText(const std::optional<QString>& value) {
  if (!value) {
    writeByte(quint8(ValueKind::None));
    return;
  }
  writeByte(quint8(ValueKind::String));
  writeRawString(*value);
}

// A field's index is its place in the list, so reordering the arguments changes what stored
// records mean. The fields "a" and none give 02, then 00 04 01 00 00 00 61, then 01 00.
void BoxWriter::writeTextFields(std::initializer_list<std::optional<QString>> fields) {
  writeByte(quint8(fields.size()));
  quint8 index = 0;
  for (const std::optional<QString>& field : fields) {
    writeByte(index++);
    writeText(field);
  }
}

// As the map or list it reads as (QJsonValue::toVariant), without building it: a reply's rows are
// kept without a map made and freed per row, whose leftovers would scatter the kept bytes over
// the heap.
void BoxWriter::writeJson(const QJsonValue& value) {
  if (value.isObject()) {
    const NestingGuard level(m_depth, NestingGuard::Writing);
    const QJsonObject object = value.toObject();
    writeByte(quint8(ValueKind::Map));
    writeUint32(quint32(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
      writeText(it.key());
      writeJson(it.value());
    }
  } else if (value.isArray()) {
    const NestingGuard level(m_depth, NestingGuard::Writing);
    const QJsonArray array = value.toArray();
    writeByte(quint8(ValueKind::List));
    writeUint32(quint32(array.size()));
    for (const QJsonValue& item : array) writeJson(item);
  } else {
    // Neither object nor array, so this cannot recurse back into writeJson. A JSON null becomes a
    // null pointer variant, which write() stores as None.
    write(value.toVariant());
  }
}

void BoxWriter::writeMapEntry(const QString& key, const QVariant& value) {
  writeText(key);
  write(value);
}

void BoxWriter::write(const QVariant& value) {
  // Only an empty QVariant (or a null pointer) is none: a text, even a null QString, is a text.
  if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
    writeByte(quint8(ValueKind::None));
    return;
  }
  switch (value.typeId()) {
    case QMetaType::QString:
      writeText(value.toString());
      return;
    case QMetaType::QJsonObject:
      writeJson(QJsonValue(value.toJsonObject()));
      return;
    case QMetaType::Bool:
      writeByte(quint8(ValueKind::Bool));
      writeByte(value.toBool() ? 1 : 0);
      return;
    // All these widths share one kind, so the original width is lost: an int 5 reads back as a
    // qlonglong 5.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
      writeByte(quint8(ValueKind::Integer));
      writeInt64(value.toLongLong());
      return;
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
      const qulonglong u = value.toULongLong();
      // A value above 9223372036854775807 would turn negative as a signed integer; leaving the
      // switch makes it reach the throw at the end instead.
      if (u > qulonglong(std::numeric_limits<qint64>::max())) break;
      writeByte(quint8(ValueKind::Integer));
      writeInt64(qint64(u));
      return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
      writeByte(quint8(ValueKind::Double));
      writeDouble(value.toDouble());
      return;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      writeByte(quint8(ValueKind::Bytes));
      writeUint32(quint32(bytes.size()));
      m_bytes.append(bytes);
      return;
    }
    case QMetaType::QStringList: {
      const NestingGuard level(m_depth, NestingGuard::Writing);
      const QStringList list = value.toStringList();
      writeByte(quint8(ValueKind::List));
      writeUint32(quint32(list.size()));
      // Gives the same bytes as a QVariantList of texts, and reads back as a QVariantList.
      for (const QString& item : list) writeText(item);
      return;
    }
    case QMetaType::QVariantList: {
      const NestingGuard level(m_depth, NestingGuard::Writing);
      const QVariantList list = value.toList();
      writeByte(quint8(ValueKind::List));
      writeUint32(quint32(list.size()));
      for (const QVariant& item : list) write(item);
      return;
    }
    case QMetaType::QVariantMap: {
      const NestingGuard level(m_depth, NestingGuard::Writing);
      const QVariantMap map = value.toMap();
      writeByte(quint8(ValueKind::Map));
      writeUint32(quint32(map.size()));
      for (auto it = map.cbegin(); it != map.cend(); ++it) writeMapEntry(it.key(), it.value());
      return;
    }
    // A hash has no fixed order, so equal hashes can give different bytes. It reads back as a
    // QVariantMap.
    case QMetaType::QVariantHash: {
      const NestingGuard level(m_depth, NestingGuard::Writing);
      const QVariantHash hash = value.toHash();
      writeByte(quint8(ValueKind::Map));
      writeUint32(quint32(hash.size()));
      for (auto it = hash.cbegin(); it != hash.cend(); ++it) writeMapEntry(it.key(), it.value());
      return;
    }
    default:
      // The meta type id of OrderedMap is assigned at run time, so it cannot be a case label. The
      // key order is kept in the bytes, but read() builds a QVariantMap, which sorts by key.
      if (value.metaType() == QMetaType::fromType<OrderedMap>()) {
        const NestingGuard level(m_depth, NestingGuard::Writing);
        const auto& map = *static_cast<const OrderedMap*>(value.constData());
        writeByte(quint8(ValueKind::Map));
        writeUint32(quint32(map.size()));
        for (const auto& [key, item] : map) writeMapEntry(key, item);
        return;
      }
      if (m_adapters) {
        if (const TypeAdapter* adapter = m_adapters->byMetaType(value.typeId())) {
          const NestingGuard level(m_depth, NestingGuard::Writing);
          // No length follows the kind byte: type id 3 is written as 35 and then whatever the
          // adapter writes. Without that adapter a reader cannot find where the record ends.
          writeByte(quint8(kRecordBase + adapter->typeId()));
          adapter->write(*this, value);
          return;
        }
      }
      break;
  }
  // Items written before the failing one remain in m_bytes, so after a throw the writer does not
  // hold a whole value.
  throw BoxError(
      QStringLiteral("the box store cannot write a value of type %1").arg(QLatin1String(value.typeName())));
}

QString TextCache::text(const char* utf8, qsizetype size, int field) {
  const QByteArrayView bytes(utf8, size);
  // Long texts and fields beyond the tables are built afresh each time and never take a slot.
  if (field >= kFields || size > 64) return QString::fromUtf8(bytes);
  // FNV-1a: these texts are short, and a seeded general hash costs more than the rest of the lookup.
  size_t hash = 1469598103934665603ull;
  for (const char c : bytes) hash = (hash ^ quint8(c)) * 1099511628211ull;
  Slot& slot = m_slots[field][hash % kSlots];
  // A null text marks a slot not yet filled. The hash is compared first because it is cheap, and
  // the text after it because different texts can share a hash. On a hit the returned QString
  // shares the slot's data.
  if (slot.hash == hash && !slot.text.isNull() &&
      QAnyStringView(QUtf8StringView(bytes)) == QAnyStringView(slot.text))
    return slot.text;
  slot.hash = hash;
  slot.text = QString::fromUtf8(bytes);
  return slot.text;
}

// Every read of the bytes goes through here, and the position moves only once the check has
// passed. Subtracting avoids the overflow that m_pos + count could have: with 10 bytes and
// position 8, asking for 4 compares 2 < 4 and throws. A negative count can come from a large
// stored length where qsizetype has 32 bits. The pointer is good only as long as the bytes under
// the reader.
const char* BoxReader::take(qsizetype count) {
  if (count < 0 || m_size - m_pos < count) throw BoxReadError(QStringLiteral("Not enough bytes available."));
  const char* at = m_data + m_pos;
  m_pos += count;
  return at;
}

quint8 BoxReader::readByte() { return quint8(*take(1)); }

quint32 BoxReader::readUint32() { return qFromLittleEndian<quint32>(take(4)); }

qint64 BoxReader::readInt64() { return qFromLittleEndian<qint64>(take(8)); }

double BoxReader::readDouble() {
  const quint64 bits = quint64(readInt64());
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

QString BoxReader::readRawString() {
  const quint32 length = readUint32();
  // Checks the length against the bytes left before any text is allocated.
  const char* at = take(qsizetype(length));
  return QString::fromUtf8(at, qsizetype(length));
}

QVariant BoxReader::read() {
  const quint8 kind = readByte();
  switch (ValueKind(kind)) {
    case ValueKind::None:
      return {};
    case ValueKind::Integer:
      return QVariant(qlonglong(readInt64()));
    case ValueKind::Double:
      return QVariant(readDouble());
    case ValueKind::Bool:
      return QVariant(readByte() != 0);
    case ValueKind::String:
      return QVariant(readRawString());
    case ValueKind::Bytes: {
      const quint32 length = readUint32();
      // Copies the bytes, so the value can outlive the buffer being read.
      return QVariant(QByteArray(take(qsizetype(length)), qsizetype(length)));
    }
    case ValueKind::List: {
      const NestingGuard level(m_depth, NestingGuard::Reading);
      const quint32 count = readUint32();
      QVariantList list;
      // The count comes from the file and is not yet proven. Each value takes at least one byte,
      // so reserving more than the bytes left is pointless: a count of 4000000000 with 10 bytes
      // left reserves 10, and the loop throws when the bytes run out.
      list.reserve(qsizetype(std::min<quint32>(count, quint32(remaining()))));
      for (quint32 i = 0; i < count; ++i) list.append(read());
      return list;
    }
    case ValueKind::Map: {
      const NestingGuard level(m_depth, NestingGuard::Reading);
      const quint32 count = readUint32();
      QVariantMap map;
      for (quint32 i = 0; i < count; ++i) {
        // Read in a statement of its own, because the order in which the arguments of one call are
        // evaluated is not fixed and the key comes first in the bytes.
        const QVariant key = read();
        if (key.typeId() != QMetaType::QString)
          throw BoxReadError(QStringLiteral("a map key that is not a text"));
        // A repeated key replaces the earlier value.
        map.insert(key.toString(), read());
      }
      return map;
    }
  }
  // The switch has no default, so kinds it does not name arrive here; those below kRecordBase,
  // such as 6 or 12, end in the error below.
  if (kind >= kRecordBase) {
    const int typeId = kind - kRecordBase;
    const TypeAdapter* adapter = m_adapters ? m_adapters->byTypeId(typeId) : nullptr;
    if (!adapter)
      throw BoxUnknownTypeError(QStringLiteral("no adapter is registered for type id %1").arg(typeId));
    const NestingGuard level(m_depth, NestingGuard::Reading);
    return adapter->read(*this);
  }
  throw BoxReadError(QStringLiteral("unknown value kind %1").arg(kind));
}

// Has to accept, refuse and consume just what read() does; a kind added to one needs its case in
// the other.
void BoxReader::skip() {
  const quint8 kind = readByte();
  switch (ValueKind(kind)) {
    case ValueKind::None:
      return;
    case ValueKind::Integer:
    case ValueKind::Double:
      take(8);
      return;
    case ValueKind::Bool:
      take(1);
      return;
    case ValueKind::String:
    case ValueKind::Bytes:
      take(qsizetype(readUint32()));
      return;
    case ValueKind::List: {
      const NestingGuard level(m_depth, NestingGuard::Reading);
      const quint32 count = readUint32();
      for (quint32 i = 0; i < count; ++i) skip();
      return;
    }
    case ValueKind::Map: {
      const NestingGuard level(m_depth, NestingGuard::Reading);
      const quint32 count = readUint32();
      for (quint32 i = 0; i < count; ++i) {
        // The kind byte is checked here because skip() would accept a key of any kind.
        if (readByte() != quint8(ValueKind::String))
          throw BoxReadError(QStringLiteral("a map key that is not a text"));
        take(qsizetype(readUint32()));
        skip();
      }
      return;
    }
  }
  if (kind >= kRecordBase) {
    const int typeId = kind - kRecordBase;
    const TypeAdapter* adapter = m_adapters ? m_adapters->byTypeId(typeId) : nullptr;
    if (!adapter)
      throw BoxUnknownTypeError(QStringLiteral("no adapter is registered for type id %1").arg(typeId));
    const NestingGuard level(m_depth, NestingGuard::Reading);
    // Must leave the position just past the record, since the next value starts there.
    adapter->validate(*this);
    return;
  }
  throw BoxReadError(QStringLiteral("unknown value kind %1").arg(kind));
}

void BoxReader::skipTextFields(int count) {
  const int pairs = readByte();
  for (int i = 0; i < pairs; ++i) {
    const int index = readByte();
    // A record may carry more fields than the caller knows; the surplus ones may be of any kind.
    if (index >= count) {
      skip();
      continue;
    }
    const quint8 kind = readByte();
    if (kind == quint8(ValueKind::String))
      take(qsizetype(readUint32()));
    else if (kind != quint8(ValueKind::None))
      throw BoxReadError(
          QStringLiteral("field %1 holds a value of kind %2, not a text").arg(index).arg(kind));
  }
}

std::optional<QString> BoxReader::readText() { return textOrNone(read(), "a field"); }

// Needs `count` valid pointers in `targets`. Values are assigned as they are read, so a throw part
// way leaves the earlier targets already changed.
void BoxReader::readTextFields(std::optional<QString>* const* targets, int count) {
  const int pairs = readByte();
  for (int i = 0; i < pairs; ++i) {
    const int index = readByte();
    if (index >= count) {
      read();
      continue;
    }
    const quint8 kind = readByte();
    if (kind == quint8(ValueKind::String)) {
      // With a cache the raw UTF-8 is looked up before any QString is made, and the field index
      // picks the table.
      if (m_cache) {
        const quint32 length = readUint32();
        const char* at = take(qsizetype(length));
        *targets[index] = m_cache->text(at, qsizetype(length), index);
      } else {
        *targets[index] = readRawString();
      }
    } else if (kind == quint8(ValueKind::None))
      targets[index]->reset();
    else
      throw BoxReadError(
          QStringLiteral("field %1 holds a value of kind %2, not a text").arg(index).arg(kind));
  }
}

// Takes values of any kind and opens no nesting level itself: read() has already counted the
// record around them.
QHash<int, QVariant> BoxReader::readFields() {
  const int count = readByte();
  QHash<int, QVariant> fields;
  for (int i = 0; i < count; ++i) {
    const int index = readByte();
    fields.insert(index, read());
  }
  return fields;
}

std::optional<QString> textOrNone(const QVariant& value, const char* what) {
  // An invalid QVariant is what read() returns for None; an empty text is valid and comes back as
  // an empty text.
  if (!value.isValid()) return std::nullopt;
  if (value.typeId() != QMetaType::QString)
    throw BoxReadError(QStringLiteral("%1 holds a %2, not a text")
                           .arg(QLatin1String(what), QLatin1String(value.typeName())));
  return value.toString();
}

}  // namespace platform
