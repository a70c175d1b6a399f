#include "model/function/doctor_index.h"

#include "platform/boxstore/box.h"
#include "platform/tasks/step_trace.h"

namespace {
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
  m_rows.reserve(size_t(values.size()));
  for (const QVariant& value : values) {
    if (value.metaType() != type) continue;
    const auto& doctor = *static_cast<const DrnameForTest*>(value.constData());
    Row row;
    row.value = value;
    row.hasName = doctor.surveyName.has_value();
    row.hasPharmacy = doctor.surveyPharmacy.has_value();
    if (row.hasName) row.name = doctor.surveyName->toCaseFolded();
    if (row.hasPharmacy) row.pharmacy = doctor.surveyPharmacy->toCaseFolded();
    m_rows.push_back(std::move(row));
  }
}

QVariantList DoctorIndex::matching(const QString& query) const {
  const platform::StepTrace step("match the doctors");
  QVariantList matches;
  forEachMatching(query, [&](const QVariant& value, const DrnameForTest&) { matches.append(value); });
  return matches;
}

std::vector<int> DoctorIndex::positionsMatching(const QString& query) const {
  const platform::StepTrace step("match the doctors");
  std::vector<int> positions;
  positions.reserve(m_rows.size());  // one allocation, whatever the count of matches
  forEachPosition(query, [&](int position) { positions.push_back(position); });
  return positions;
}

platform::SharedRows DoctorIndex::matchingRows(std::shared_ptr<const DoctorIndex> index,
                                               const QString& query) {
  if (!index) return platform::rowsOf({});
  std::vector<int> positions = index->positionsMatching(query);
  return std::make_shared<const MatchingRows>(std::move(index), std::move(positions));
}
