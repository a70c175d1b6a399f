/*
 * Gives each request state a fixed text, spelled out by hand, so a renamed enumerator does not
 * change its text.
 */
#include "model/class/statusrequest.h"

QString toString(StatusRequest status) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when one is added.
  switch (status) {
    case StatusRequest::non:
      return QStringLiteral("StatusRequest.non");
    case StatusRequest::loading:
      return QStringLiteral("StatusRequest.loading");
    case StatusRequest::success:
      return QStringLiteral("StatusRequest.success");
    case StatusRequest::fail:
      return QStringLiteral("StatusRequest.fail");
    case StatusRequest::serverfailure:
      return QStringLiteral("StatusRequest.serverfailure");
    case StatusRequest::serverException:
      return QStringLiteral("StatusRequest.serverException");
    case StatusRequest::offlinefailure:
      return QStringLiteral("StatusRequest.offlinefailure");
  }
  // Reached only by a number cast to the enum that matches no enumerator; it gives a null QString.
  return {};
}
