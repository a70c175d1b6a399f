#pragma once

#include "model/class/cached_doctor.h"

#include "platform/boxstore/box_object.h"

#include <QMetaType>

// The cached doctor of the MSL field report, kept in the box "DrNameBox". Read from the box it knows
// its box and key.
struct DrNameForMSL : CachedDoctorFields, platform::BoxObject {};
Q_DECLARE_METATYPE(DrNameForMSL)

// The box store's adapter for DrNameForMSL, type id 2.
class DrNameForMSLAdapter : public CachedDoctorAdapter<DrNameForMSL, 2> {};
