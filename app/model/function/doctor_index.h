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

// The cached doctors with their names and pharmacies case-folded once, when the cache is read, and
// laid end to end in one buffer, so that a pause in the doctor search is a single substring search
// over one block of memory instead of one call per text over twenty thousand texts scattered on
// the heap. The rows hold the box's own values: no record is copied. An index shows the box as it
// was when built; its owner builds a new one when the box changes.
class DoctorIndex {
 public:
  explicit DoctorIndex(const platform::Box& box);
  // From a copy of the box's values: safe on a worker thread (the values are not changed).
  explicit DoctorIndex(const QList<QVariant>& values);

  int size() const { return int(m_values.size()); }

  // Visits, in the box's order, the doctors whose name or pharmacy contains `query` in any letter
  // case (an empty query: every doctor with a name or a pharmacy), with the box's value and the
  // doctor in it; each doctor once.
  template <class Visit>
  void forEachMatching(const QString& query, Visit visit) const {
    for (const int position : positions(query)) {
      const QVariant& value = m_values[size_t(position)];
      visit(value, *static_cast<const DrnameForTest*>(value.constData()));
    }
  }
  // The matching values of the box, as the suggestion list carries them.
  QVariantList matching(const QString& query) const;
  // The same doctors as rows the suggestion list reads on demand: the positions of the matches, over
  // the index's own values, so that a search copies no value however many match.
  static platform::SharedRows matchingRows(std::shared_ptr<const DoctorIndex> index, const QString& query);
  // The positions of the matches, in the box's order; `valueAt` reads one.
  std::vector<int> positionsMatching(const QString& query) const;
  const QVariant& valueAt(int position) const { return m_values[size_t(position)]; }

 private:
  std::vector<int> positions(const QString& query) const;
  // Where `needle` next stands in the buffer from `from` on, found by its character `anchor`.
  qsizetype find(QStringView needle, qsizetype anchor, qsizetype from) const;
  qsizetype rarestIn(QStringView needle) const;
  // A query that holds the separator could match across two texts in the buffer: each text is
  // searched on its own instead, as one would without the buffer.
  void searchEachText(QStringView folded, std::vector<int>& found) const;
  QStringView nameOf(int position) const;
  QStringView pharmacyOf(int position) const;

  std::vector<QVariant> m_values;
  // Every doctor's folded name, then its folded pharmacy, each followed by the separator (a
  // noncharacter, which no query typed in the field holds). A missing text is an empty one.
  QString m_text;
  // Where each doctor's name and pharmacy start in m_text; one more name start closes the last.
  std::vector<qsizetype> m_nameStarts;
  std::vector<qsizetype> m_pharmacyStarts;
  // How often the texts hold each character (folded by its low bits): the search looks for the
  // query's rarest one, which stands in few places, and compares the rest of the query only there.
  std::vector<quint32> m_frequency;
  // The doctors an empty query lists: those with a name or a pharmacy, even an empty one.
  std::vector<int> m_listed;
};
