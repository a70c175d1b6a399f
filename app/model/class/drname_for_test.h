#pragma once

#include "model/class/cached_doctor.h"

#include "platform/boxstore/box_object.h"

#include <QMetaType>

// The cached doctor of the box "MyBox", offered by the daily report form while the user types. Read
// from the box it knows its box and key, so that the update form writes it back in place.
struct DrnameForTest : CachedDoctorFields, platform::BoxObject {};
Q_DECLARE_METATYPE(DrnameForTest)

// The box store's adapter for DrnameForTest, type id 0.
class DrnameForTestAdapter : public CachedDoctorAdapter<DrnameForTest, 0> {};
