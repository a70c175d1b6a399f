#pragma once

#include <QList>
#include <QVariant>

#include <memory>

namespace platform {

// The items of a list, read one at a time when a row needs it: an answer that lives elsewhere (a
// cache's own records, a search's positions in them) is handed to a list as it is, so listing twenty
// thousand items copies none of them. Read only on the UI thread; never changed once handed over.
class ItemRows {
 public:
  virtual ~ItemRows() = default;
  virtual int count() const = 0;
  // 0 <= row < count().
  virtual QVariant at(int row) const = 0;
};

using SharedRows = std::shared_ptr<const ItemRows>;

// The items of a plain list, in its order.
SharedRows rowsOf(QVariantList items);
// The items as a plain list (a copy of each for rows that are not a plain list).
QVariantList listOf(const ItemRows& rows);

}  // namespace platform
