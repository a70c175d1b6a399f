#pragma once

#include "model/class/cached_doctor.h"

#include <QMetaType>

// The cached doctor of the MSL field report, kept in the box "DrNameBox".
struct DrNameForMSL : CachedDoctorFields {};
Q_DECLARE_METATYPE(DrNameForMSL)

// The box store's adapter for DrNameForMSL, type id 2.
class DrNameForMSLAdapter : public CachedDoctorAdapter<DrNameForMSL, 2> {};
