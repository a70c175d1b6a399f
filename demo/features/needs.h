#pragma once

#include "features/notifications.h"

// The help requests: notifications of type "need" that a daily report raised, each addressed to
// one leader and open until that leader marks it done.
namespace demo {

namespace fixtures {
// A few requests that the Basra representative raised before the demo started: two to the team
// leader, one to the supervisor. Numbered by the caller, with the other notifications.
QList<DemoNotification> helpRequests(const DemoData& data, const QDateTime& now);
}  // namespace fixtures

// The ids of the requests marked done.
struct HelpRequestsDone {
  QSet<qint64> ids;
};

}  // namespace demo
