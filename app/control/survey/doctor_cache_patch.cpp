#include "control/survey/doctor_cache_patch.h"

#include "model/class/drname_for_test.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_object.h"
#include "platform/widgets/typed_items.h"

bool patchCachedDoctor(platform::Box& box, const QString& id, const survey_requests::DoctorForm& doctor) {
  const DrnameForTest* found = nullptr;
  box.forEach([&](const platform::BoxKey&, const QVariant& value) {
    if (found || !platform::carries<DrnameForTest>(value)) return;
    const DrnameForTest& cached = platform::itemAs<DrnameForTest>(value);
    if (cached.surveyId == id) found = &cached;
  });
  if (!found) return false;
  // A copy of the record read from the box: it knows its box and key, and goes back under them.
  DrnameForTest patched = *found;
  patched.surveyName = doctor.drname;
  patched.surveyClass = doctor.clas;
  patched.surveySpeciality = doctor.speciality;
  patched.surveyPharmacy = doctor.pharmacy;
  patched.surveyRegion = doctor.region;
  patched.surveyZone = doctor.zone;
  platform::saveInBox(patched);
  return true;
}
