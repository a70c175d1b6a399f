#pragma once

#include "model/class/drname_for_test.h"

#include "platform/widgets/item_rows.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {
class Box;
}

// The cached doctors with their names and pharmacies case-folded once, when the cache is read, so
// that a pause in the doctor search is one plain substring search per text over twenty thousand
// doctors instead of folding every name again. The rows hold the box's own values: no record is
// copied. An index shows the box as it was when built; its owner builds a new one when the box
// changes.
class DoctorIndex {
 public:
  explicit DoctorIndex(const platform::Box& box);
  // From a copy of the box's values: safe on a worker thread (the values are not changed).
  explicit DoctorIndex(const QList<QVariant>& values);

  int size() const { return int(m_rows.size()); }

  // Visits, in the box's order, the doctors whose name or pharmacy contains `query` in any letter
  // case (an empty query: every doctor with a name or a pharmacy), with the box's value and the
  // doctor in it.
  template <class Visit>
  void forEachMatching(const QString& query, Visit visit) const {
    forEachPosition(query, [&](int position) {
      const QVariant& value = m_rows[size_t(position)].value;
      visit(value, *static_cast<const DrnameForTest*>(value.constData()));
    });
  }
  // The matching values of the box, as the suggestion list carries them.
  QVariantList matching(const QString& query) const;
  // The same doctors as rows the suggestion list reads on demand: the positions of the matches, over
  // the index's own values, so that a search copies no value however many match.
  static platform::SharedRows matchingRows(std::shared_ptr<const DoctorIndex> index, const QString& query);
  // The positions of the matches, in the box's order; `valueAt` reads one.
  std::vector<int> positionsMatching(const QString& query) const;
  const QVariant& valueAt(int position) const { return m_rows[size_t(position)].value; }

 private:
  struct Row {
    QVariant value;
    QString name;      // folded
    QString pharmacy;  // folded
    bool hasName = false;
    bool hasPharmacy = false;
  };
  template <class Visit>
  void forEachPosition(const QString& query, Visit visit) const {
    const QString folded = query.toCaseFolded();
    const int count = size();
    for (int position = 0; position < count; ++position) {
      const Row& row = m_rows[size_t(position)];
      const bool byName = row.hasName && (folded.isEmpty() || row.name.contains(folded));
      const bool byPharmacy =
          !byName && row.hasPharmacy && (folded.isEmpty() || row.pharmacy.contains(folded));
      if (byName || byPharmacy) visit(position);
    }
  }

  std::vector<Row> m_rows;
};
