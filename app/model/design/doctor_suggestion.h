#pragma once

#include <QWidget>

struct CachedDoctorFields;

// The suggestion row of a cached doctor: the name as title, the pharmacy as subtitle, the region at
// the end.
QWidget* doctorSuggestionTile(const CachedDoctorFields& doctor);
