#pragma once

#include <QStringList>

// The doctor searches of the stall probe's sessions, which the doctor-load benchmark times alone:
// Arabic and Latin, in either case; prefixes of a whole half of the zone, a pharmacy, one doctor,
// nothing, one letter.
inline const QStringList& doctorSearches() {
  static const QStringList list{QStringLiteral("علي"),    QStringLiteral("omar"),
                                QStringLiteral("صيدلية"), QStringLiteral("HASSAN"),
                                QStringLiteral("nobody"), QStringLiteral("الموسوي 1999"),
                                QStringLiteral("d"),      QStringLiteral("Layla Saleh"),
                                QStringLiteral("ح"),      QStringLiteral("zz")};
  return list;
}
