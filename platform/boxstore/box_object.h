#pragma once

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_key.h"

#include <QPointer>
#include <QVariant>

#include <optional>
#include <type_traits>

namespace platform {

// The base of a record that knows where it is kept. A record read from a box carries that box and
// its key there, so that a change to it is written back in place (saveInBox), one record and not the
// box, without looking it up again. Copies carry the same place; a record made in code is in no box
// until it is read from one. The place is neither stored nor compared: it is not part of the
// record's value.
class BoxObject {
 public:
  Box* box() const { return m_box.data(); }
  const std::optional<BoxKey>& key() const { return m_key; }
  bool isInBox() const { return m_box && m_key.has_value(); }

 private:
  friend class BoxObjectPlace;
  QPointer<Box> m_box;
  std::optional<BoxKey> m_key;
};

// How a box tells a record where it is kept (through its adapter, see TypeAdapter::place).
class BoxObjectPlace {
 public:
  static void set(BoxObject& record, Box* box, const BoxKey& key) {
    record.m_box = box;
    record.m_key = key;
  }
};

// Writes `record` back into its box under its key, in one transaction: its position and key stay,
// every other record is left untouched. Throws BoxError when the record is in no box (never read
// from one, or its box has gone) and for a failed write (the box then holds the record as before).
template <class T>
void saveInBox(const T& record) {
  static_assert(std::is_base_of_v<BoxObject, T>, "only a box object knows its box");
  Box* box = record.box();
  if (!box || !record.key()) throw BoxError(QStringLiteral("the record is in no box"));
  box->put(*record.key(), QVariant::fromValue(record));
}

}  // namespace platform
