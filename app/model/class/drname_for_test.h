#pragma once

#include "model/class/cached_doctor.h"

#include <QMetaType>

// The cached doctor of the box "MyBox", offered by the daily report form while the user types.
struct DrnameForTest : CachedDoctorFields {};
Q_DECLARE_METATYPE(DrnameForTest)

// The box store's adapter for DrnameForTest, type id 0.
class DrnameForTestAdapter : public CachedDoctorAdapter<DrnameForTest, 0> {};
