#include "model/function/doctor_index.h"

#include "platform/boxstore/box.h"
#include "platform/tasks/step_trace.h"

namespace {
constexpr QChar kSeparator(0xFFFF);
constexpr char16_t kBucketMask = 0xFFF;  // Latin and Arabic letters fall in buckets of their own

// The index stays alive as long as a list shows its matches.
class MatchingRows : public platform::ItemRows {
 public:
  MatchingRows(std::shared_ptr<const DoctorIndex> index, std::vector<int> positions)
      : m_index(std::move(index)), m_positions(std::move(positions)) {}
  int count() const override { return int(m_positions.size()); }
  QVariant at(int row) const override { return m_index->valueAt(m_positions[size_t(row)]); }

 private:
  std::shared_ptr<const DoctorIndex> m_index;
  std::vector<int> m_positions;
};
}  // namespace

DoctorIndex::DoctorIndex(const platform::Box& box) : DoctorIndex(box.values()) {}

DoctorIndex::DoctorIndex(const QList<QVariant>& values) {
  const platform::StepTrace step("fold the doctors");
  const QMetaType type = QMetaType::fromType<DrnameForTest>();
  m_values.reserve(size_t(values.size()));
  m_nameStarts.reserve(size_t(values.size()) + 1);
  m_pharmacyStarts.reserve(size_t(values.size()));
  qsizetype length = 0;
  for (const QVariant& value : values) {
    if (value.metaType() != type) continue;
    const auto& doctor = *static_cast<const DrnameForTest*>(value.constData());
    length += (doctor.surveyName ? doctor.surveyName->size() : 0) +
              (doctor.surveyPharmacy ? doctor.surveyPharmacy->size() : 0) + 2;
  }
  m_text.reserve(length);
  for (const QVariant& value : values) {
    if (value.metaType() != type) continue;
    const auto& doctor = *static_cast<const DrnameForTest*>(value.constData());
    if (doctor.surveyName || doctor.surveyPharmacy) m_listed.push_back(int(m_values.size()));
    m_values.push_back(value);
    m_nameStarts.push_back(m_text.size());
    if (doctor.surveyName) m_text += doctor.surveyName->toCaseFolded();
    m_text += kSeparator;
    m_pharmacyStarts.push_back(m_text.size());
    if (doctor.surveyPharmacy) m_text += doctor.surveyPharmacy->toCaseFolded();
    m_text += kSeparator;
  }
  m_nameStarts.push_back(m_text.size());
  m_frequency.assign(size_t(kBucketMask) + 1, 0);
  for (const QChar c : std::as_const(m_text)) ++m_frequency[c.unicode() & kBucketMask];
}

QStringView DoctorIndex::nameOf(int position) const {
  const qsizetype start = m_nameStarts[size_t(position)];
  return QStringView(m_text).sliced(start, m_pharmacyStarts[size_t(position)] - 1 - start);
}

QStringView DoctorIndex::pharmacyOf(int position) const {
  const qsizetype start = m_pharmacyStarts[size_t(position)];
  return QStringView(m_text).sliced(start, m_nameStarts[size_t(position) + 1] - 1 - start);
}

std::vector<int> DoctorIndex::positions(const QString& query) const {
  if (query.isEmpty()) return m_listed;
  const QString folded = query.toCaseFolded();
  std::vector<int> found;
  found.reserve(m_values.size());  // one allocation, whatever the count of matches
  if (folded.contains(kSeparator)) {
    searchEachText(folded, found);
    return found;
  }
  // One pass over the buffer: a hit lies inside one text (the query cannot span a separator), so
  // it names its doctor; the search then goes on from the next doctor, which lists each once and
  // in the box's order.
  const qsizetype anchor = rarestIn(folded);
  auto row = m_nameStarts.cbegin();
  qsizetype from = 0;
  for (;;) {
    const qsizetype hit = find(folded, anchor, from);
    if (hit < 0) break;
    // The hits come in order: the row cursor only moves on, over every row at most once in all.
    while (*(row + 1) <= hit) ++row;
    found.push_back(int(row - m_nameStarts.cbegin()));
    ++row;
    from = *row;
  }
  return found;
}

qsizetype DoctorIndex::rarestIn(QStringView needle) const {
  qsizetype rarest = 0;
  for (qsizetype at = 1; at < needle.size(); ++at)
    if (m_frequency[needle[at].unicode() & kBucketMask] < m_frequency[needle[rarest].unicode() & kBucketMask])
      rarest = at;
  return rarest;
}

qsizetype DoctorIndex::find(QStringView needle, qsizetype anchor, qsizetype from) const {
  // indexOf of one character runs on the processor's vector instructions: the buffer goes by many
  // characters a step, and the query is compared only where its rarest character stands.
  const QStringView text(m_text);
  const qsizetype lastStart = text.size() - needle.size();
  const QChar wanted = needle[anchor];
  for (qsizetype at = from + anchor;; ++at) {
    at = text.indexOf(wanted, at);
    if (at < 0 || at - anchor > lastStart) return -1;
    if (text.sliced(at - anchor, needle.size()) == needle) return at - anchor;
  }
}

void DoctorIndex::searchEachText(QStringView folded, std::vector<int>& found) const {
  for (int position = 0; position < size(); ++position)
    if (nameOf(position).contains(folded) || pharmacyOf(position).contains(folded)) found.push_back(position);
}

QVariantList DoctorIndex::matching(const QString& query) const {
  const platform::StepTrace step("match the doctors");
  QVariantList matches;
  forEachMatching(query, [&](const QVariant& value, const DrnameForTest&) { matches.append(value); });
  return matches;
}

std::vector<int> DoctorIndex::positionsMatching(const QString& query) const {
  const platform::StepTrace step("match the doctors");
  return positions(query);
}

platform::SharedRows DoctorIndex::matchingRows(std::shared_ptr<const DoctorIndex> index,
                                               const QString& query) {
  if (!index) return platform::rowsOf({});
  std::vector<int> positions = index->positionsMatching(query);
  return std::make_shared<const MatchingRows>(std::move(index), std::move(positions));
}
