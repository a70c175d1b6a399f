#pragma once

#include "features/notifications.h"

// The help requests: notifications of type "need" that a daily report raised, each addressed to
// one leader and open until that leader marks it done.
namespace demo {

namespace fixtures {
// A few requests that the Basra representative raised before the demo started: two to the team
// leader, one to the supervisor. Numbered by the caller, with the other notifications.
QList<DemoNotification> helpRequests(const DemoData& data, const QDateTime& now);
// The large lists' share (--list-records): `count` more, raised by the representatives in turn and
// all addressed to the manager (manager@zorv.demo), one every half hour back from `now`.
QList<DemoNotification> manyHelpRequests(const DemoData& data, const QDateTime& now, int count);
}  // namespace fixtures

// The ids of the requests marked done.
struct HelpRequestsDone {
  QSet<qint64> ids;
};

}  // namespace demo
