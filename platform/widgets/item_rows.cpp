/*
 * Wraps a plain list as shared read-only rows and turns rows back into a list, reading other kinds
 * of rows one by one.
 */
#include "platform/widgets/item_rows.h"

namespace platform {

namespace {
class ListRows : public ItemRows {
 public:
  explicit ListRows(QVariantList items) : m_items(std::move(items)) {}
  int count() const override { return int(m_items.size()); }
  QVariant at(int row) const override { return m_items.at(row); }
  const QVariantList& items() const { return m_items; }

 private:
  QVariantList m_items;
};
}  // namespace

SharedRows rowsOf(QVariantList items) { return std::make_shared<const ListRows>(std::move(items)); }

QVariantList listOf(const ItemRows& rows) {
  // Rows made by rowsOf give back their own list, which Qt shares implicitly, so this path copies
  // no item.
  if (const auto* list = dynamic_cast<const ListRows*>(&rows)) return list->items();
  QVariantList items;
  const int count = rows.count();
  items.reserve(count);
  for (int row = 0; row < count; ++row) items.append(rows.at(row));
  return items;
}

}  // namespace platform
