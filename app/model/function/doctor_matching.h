#pragma once

#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// The doctor search of the forms over a box of cached doctors (Doctor: DrnameForTest in "MyBox",
// DrNameForMSL in "DrNameBox"): visits, in the box's order, each doctor whose name or pharmacy
// contains `query` whatever the letter case on either side, with the box's own value and the
// doctor in it. An empty query visits every doctor that has a name or a pharmacy (one with neither
// could not be chosen); a doctor is matched by the one it has. Values of another type are passed
// over.
template <class Doctor, class Visit>
void forEachMatchingDoctor(const platform::Box& box, const QString& query, Visit visit) {
  const QMetaType type = QMetaType::fromType<Doctor>();
  box.forEach([&](const platform::BoxKey&, const QVariant& value) {
    if (value.metaType() != type) return;
    const auto& doctor = *static_cast<const Doctor*>(value.constData());
    const bool byName = doctor.surveyName && containsIgnoringCase(*doctor.surveyName, query);
    const bool byPharmacy = doctor.surveyPharmacy && containsIgnoringCase(*doctor.surveyPharmacy, query);
    if (byName || byPharmacy) visit(value, doctor);
  });
}
