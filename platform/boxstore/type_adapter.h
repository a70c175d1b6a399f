#pragma once

#include "platform/boxstore/box_object.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QVariant>

#include <type_traits>
#include <typeinfo>

namespace platform {

class BoxReader;
class BoxWriter;

// Writes and reads one kind of record. Each adapter has a type id of its own (0 to 223); the store
// marks a stored record with 32 + that id, since it keeps 0 to 31 for its own value kinds.
class TypeAdapter {
 public:
  virtual ~TypeAdapter() = default;
  virtual int typeId() const = 0;
  // The type of the records this adapter writes, as they travel inside a QVariant.
  virtual QMetaType metaType() const = 0;
  virtual void write(BoxWriter& writer, const QVariant& record) const = 0;
  virtual QVariant read(BoxReader& reader) const = 0;
  // Walks past one record, failing exactly where read() would, without building it. The store
  // checks every record this way when it opens a box and builds them on first use.
  virtual void validate(BoxReader& reader) const { read(reader); }
  // Tells a record of this adapter's type, built or written by `box`, that it lies there under
  // `key` (records that are box objects keep it; others have nothing to keep).
  virtual void place(QVariant& record, Box* box, const BoxKey& key) const {
    Q_UNUSED(record);
    Q_UNUSED(box);
    Q_UNUSED(key);
  }

  // Two adapters are equal when they are of one kind with one type id.
  bool operator==(const TypeAdapter& other) const {
    return typeid(*this) == typeid(other) && typeId() == other.typeId();
  }
};

inline size_t qHash(const TypeAdapter& adapter, size_t seed = 0) { return ::qHash(adapter.typeId(), seed); }

// The typed form most adapters take: one record type T carried in a QVariant.
template <class T>
class RecordAdapter : public TypeAdapter {
 public:
  QMetaType metaType() const override { return QMetaType::fromType<T>(); }
  void write(BoxWriter& writer, const QVariant& record) const override {
    writeRecord(writer, record.value<T>());
  }
  QVariant read(BoxReader& reader) const override { return QVariant::fromValue(readRecord(reader)); }
  void place(QVariant& record, Box* box, const BoxKey& key) const override {
    if constexpr (std::is_base_of_v<BoxObject, T>) {
      if (record.metaType() == QMetaType::fromType<T>())
        BoxObjectPlace::set(*static_cast<T*>(record.data()), box, key);
    }
  }

 protected:
  virtual void writeRecord(BoxWriter& writer, const T& record) const = 0;
  virtual T readRecord(BoxReader& reader) const = 0;
};

}  // namespace platform
