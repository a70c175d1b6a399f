#pragma once

#include "model/class/drname_for_test.h"

#include <QList>
#include <QString>
#include <QVariant>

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
    const QString folded = query.toCaseFolded();
    for (const Row& row : m_rows) {
      const bool byName = row.hasName && (folded.isEmpty() || row.name.contains(folded));
      const bool byPharmacy =
          !byName && row.hasPharmacy && (folded.isEmpty() || row.pharmacy.contains(folded));
      if (byName || byPharmacy) visit(row.value, *static_cast<const DrnameForTest*>(row.value.constData()));
    }
  }
  // The matching values of the box, as the suggestion list carries them.
  QVariantList matching(const QString& query) const;

 private:
  struct Row {
    QVariant value;
    QString name;      // folded
    QString pharmacy;  // folded
    bool hasName = false;
    bool hasPharmacy = false;
  };
  std::vector<Row> m_rows;
};
