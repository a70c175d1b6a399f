#include "model/function/doctor_index.h"

#include "platform/boxstore/box.h"
#include "platform/tasks/step_trace.h"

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
