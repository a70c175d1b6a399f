#pragma once

#include "control/survey/survey_requests.h"

#include <QString>

namespace platform {
class Box;
}

// Writes an updated doctor's cached fields into the doctor cache, in place. The first cached
// doctor of `box` (in box order) whose id is exactly `id` takes the name, class, speciality,
// pharmacy, region and zone of `doctor`; its id, its key and its place in the box stay, and it alone
// is written: every other record is left as it is. False when the box holds no such doctor. Throws
// platform::BoxError when the write fails (the box then holds the doctor as before).
bool patchCachedDoctor(platform::Box& box, const QString& id, const survey_requests::DoctorForm& doctor);
