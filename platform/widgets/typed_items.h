#pragma once

#include "platform/widgets/item_rows.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Typed faces of the lists that carry their items as QVariant: the searchable dropdowns, the
// autocomplete field, the grid. A feature hands over its own records and reads them back as they
// are: each record is wrapped once when the list is made and read in place after that, no copy per
// row drawn or compared and no map of names to look values up in.
//
//   grid.setColumns({{"Doctor", reading<Report>([](const Report& r) { return QVariant(r.doctor); })}});
//   grid.setRows(itemsOf(reports));
//   field->setItemLabel(reading<Doctor>([](const Doctor& d) { return d.name; }));

// The record `item` carries, read in place; a default record when it carries another type.
template <class T>
const T& itemAs(const QVariant& item) {
  if (item.metaType() == QMetaType::fromType<T>()) return *static_cast<const T*>(item.constData());
  static const T none{};
  return none;
}

template <class T>
bool carries(const QVariant& item) {
  return item.metaType() == QMetaType::fromType<T>();
}

// The records as the lists take them, in their order.
template <class T>
QVariantList itemsOf(const QList<T>& records) {
  QVariantList items;
  items.reserve(records.size());
  for (const T& record : records) items.append(QVariant::fromValue(record));
  return items;
}

// The records as a list's rows, each wrapped only when a row reads it: handing tens of thousands of
// records to a list wraps none of them. The rows share the records with the caller's list.
template <class T>
SharedRows recordRows(QList<T> records) {
  class Records final : public ItemRows {
   public:
    explicit Records(QList<T> records) : m_records(std::move(records)) {}
    int count() const override { return int(m_records.size()); }
    QVariant at(int row) const override { return QVariant::fromValue(m_records.at(row)); }

   private:
    QList<T> m_records;
  };
  return std::make_shared<const Records>(std::move(records));
}

// The records the items carry, in their order; items of another type are left out.
template <class T>
QList<T> recordsOf(const QVariantList& items) {
  QList<T> records;
  records.reserve(items.size());
  for (const QVariant& item : items)
    if (carries<T>(item)) records.append(itemAs<T>(item));
  return records;
}

// `call`, which takes the record first (and whatever the list passes after it), as the function of
// the item the lists call: a label, a row view, a grid column's value, a filter, a choice's handler.
template <class T, class Call>
auto reading(Call call) {
  return [call = std::move(call)](const QVariant& item, auto&&... rest) {
    return call(itemAs<T>(item), std::forward<decltype(rest)>(rest)...);
  };
}

namespace detail {
template <class T>
QCoro::Task<QVariantList> loadItems(std::function<QCoro::Task<QList<T>>(QString)> load, QString query) {
  QCoro::Task<QList<T>> loading = load(std::move(query));
  const QList<T> records = co_await std::move(loading);
  co_return itemsOf(records);
}
}  // namespace detail

// A loader of records as a dropdown's loader or an autocomplete field's source.
template <class T>
std::function<QCoro::Task<QVariantList>(QString)> loaderOf(
    std::function<QCoro::Task<QList<T>>(QString)> load) {
  return [load = std::move(load)](QString query) { return detail::loadItems<T>(load, std::move(query)); };
}

}  // namespace platform
