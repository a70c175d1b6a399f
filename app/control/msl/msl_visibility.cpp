/*
 * Compares the session's position with two exact titles; any other position gives false.
 */
#include "control/msl/msl_visibility.h"

#include "control/myservice/session.h"

bool mslVisibility(AppHost& host) {
  const SessionText position = Session(host).position();
  return position == QStringLiteral("MSL") || position == QStringLiteral("MSL Junior");
}
