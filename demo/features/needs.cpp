/*
 * Serves help requests, which are notifications of type "need" in the shared Notifications state.
 * A request is open while its id is missing from HelpRequestsDone; closing one adds the id there
 * and leaves the notification where it is. openRequests() applies that rule for both list
 * handlers, which differ only in the filter they pass: the body names who raised the request, the
 * topic whom it went to. The fixtures must therefore write body and topic in exactly the form the
 * handlers compare.
 */
#include "features/needs.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QHash>

#include <algorithm>

namespace demo {

namespace {
const QString kNeed = QStringLiteral("need");
// Written into the body by both fixtures and put before the name in new_needs_for_user, so the
// three agree down to the trailing space.
const QString kRaisedBy = QStringLiteral("Help request By ");

// The open requests that `keep` accepts, newest first.
QJsonArray openRequests(const DemoBackend& backend,
                        const std::function<bool(const DemoNotification&)>& keep) {
  const QSet<qint64>& done = backend.state<HelpRequestsDone>().ids;
  // Points into the notification list, which must not change until the rows are built.
  QList<const DemoNotification*> open;
  for (const DemoNotification& n : backend.state<Notifications>().list)
    if (n.type == kNeed && !done.contains(n.id) && keep(n)) open.append(&n);
  std::stable_sort(open.begin(), open.end(), [](const DemoNotification* a, const DemoNotification* b) {
    // Equal timestamps fall back to the id, the larger first, so the order stays definite.
    return a->timestamp != b->timestamp ? a->timestamp > b->timestamp : a->id > b->id;
  });
  QJsonArray rows;
  for (const DemoNotification* n : open) rows.append(n->row());
  return rows;
}

// As the backend answers a list: the rows, or a failure when there are none.
testing_support::ScriptedReply listReply(const QJsonArray& rows) {
  return rows.isEmpty() ? failure() : success(rows);
}
}  // namespace

namespace fixtures {

QList<DemoNotification> helpRequests(const DemoData& data, const QDateTime& now) {
  const DemoUser& rep = userWithEmail(data.users, accounts::kRepresentative);
  const DemoUser& leader = userWithEmail(data.users, accounts::kTeamLeader);
  const DemoUser& supervisor = userWithEmail(data.users, accounts::kSupervisor);
  // Up to three doctors from the representative's zone, filled up to three with a stock name so
  // that doctors[0] to doctors[2] exist.
  QStringList doctors;
  for (const DemoDoctor& d : data.doctors)
    if (d.zone == rep.zone && doctors.size() < 3) doctors << d.name;
  while (doctors.size() < 3) doctors << QStringLiteral("Dr. Hassan");
  struct Item {
    qint64 agoMinutes;
    const DemoUser* to;
    QString role;
    QString doctor;
    QString issue;
  };
  const QList<Item> items{
      {60 * 24 * 6, &supervisor, QStringLiteral("Supervisor"), doctors[2],
       QStringLiteral("The doctor asks for the new price list.")},
      {60 * 24 * 3, &leader, QStringLiteral("Team leader"), doctors[0],
       QStringLiteral("The doctor wants to discuss the clinical study with a leader.")},
      {60 * 26, &leader, QStringLiteral("Team leader"), doctors[1],
       QStringLiteral("يطلب الطبيب زيارة مشتركة لمناقشة العينات")},
  };
  QList<DemoNotification> list;
  for (const Item& item : items) {
    DemoNotification n;
    // agoMinutes is turned into seconds: 60 * 24 * 6 = 8640 minutes is 518400 seconds, six days
    // back.
    n.timestamp = now.addSecs(-60 * item.agoMinutes).toString(kDateTimeFormat);
    n.title = QStringLiteral("New Request");
    n.body = kRaisedBy + rep.name;
    // "user" plus the id, with no separator: user 7 gets the topic "user7".
    n.topic = QStringLiteral("user") + QString::number(item.to->id);
    n.content = QStringLiteral("Issue descripition on ") + item.doctor + QStringLiteral(" from ") + rep.zone +
                QStringLiteral(" zone:\n") + item.issue;
    n.type = kNeed;
    n.page = item.role + QStringLiteral(", ") + item.to->name;
    list.append(n);
  }
  return list;
}

QList<DemoNotification> manyHelpRequests(const DemoData& data, const QDateTime& now, int count) {
  const DemoUser& manager = userWithEmail(data.users, accounts::kManager);
  QList<const DemoUser*> reps;
  for (const DemoUser& u : data.users)
    if (u.position == QLatin1String("Medical Rep.") && u.approved) reps << &u;
  QHash<QString, QStringList> doctorsOfZone;
  // Keeps at most 50 names per zone; operator[] creates the empty list when a zone is first met.
  for (const DemoDoctor& d : data.doctors)
    if (doctorsOfZone[d.zone].size() < 50) doctorsOfZone[d.zone] << d.name;
  Dice dice(20260405);
  QList<DemoNotification> list;
  list.reserve(count);
  // Without an approved representative the loop does not run and the list is empty; the test also
  // keeps i % reps.size() from dividing by 0.
  for (int i = 0; i < count && !reps.isEmpty(); ++i) {
    const DemoUser& rep = *reps.at(i % reps.size());
    // The first of the representative's zones, or an empty string when there is none; a zone
    // without doctors then gets the stock name.
    const QString zone = splitZones(rep.zone).value(0);
    const QStringList doctors = doctorsOfZone.value(zone, {QStringLiteral("Dr. Hassan")});
    DemoNotification n;
    // Half an hour apart going back: i = 0 is 30 minutes ago, i = 47 a full day. The LL keeps the
    // product in 64 bits for large counts.
    n.timestamp = now.addSecs(-1800LL * (i + 1)).toString(kDateTimeFormat);
    n.title = QStringLiteral("New Request");
    n.body = kRaisedBy + rep.name;
    n.topic = QStringLiteral("user") + QString::number(manager.id);
    n.content = QStringLiteral("Issue descripition on ") + dice.pick(doctors) + QStringLiteral(" from ") +
                zone + QStringLiteral(" zone:\n") + fieldSentences(dice, 1 + dice.below(3));
    n.type = kNeed;
    n.page = QStringLiteral("Manager, ") + manager.name;
    list.append(n);
  }
  return list;
}

}  // namespace fixtures

namespace features {

void needs(DemoBackend& backend) {
  // The handlers copy this pointer and can run after needs() has returned, so the backend must
  // outlive them.
  DemoBackend* demo = &backend;
  backend.onLargeLists([demo](int records) {
    Notifications& sent = demo->state<Notifications>();
    // Read once and counted on from here, so the new ids follow those in the list; the fixtures
    // leave the id unset.
    qint64 id = sent.nextId();
    for (DemoNotification n : fixtures::manyHelpRequests(demo->data(), demo->startedAt(), records)) {
      n.id = id++;
      sent.list.append(n);
    }
  });

  // The representative's own: those whose body names them.
  backend.on(
      QStringLiteral("needs/new_needs_for_user.php"), kTenant, [demo](const DemoBackend::Request& request) {
        // The whole body must be equal, so a name that merely begins with the one asked for does
        // not match.
        const QString body = kRaisedBy + request.field(QStringLiteral("userName"));
        return listReply(openRequests(*demo, [&](const DemoNotification& n) { return n.body == body; }));
      });

  // The leader's: those sent to the leader's own topic.
  backend.on(QStringLiteral("needs/new_needs.php"), kTenant, [demo](const DemoBackend::Request& request) {
    // The field is compared with the topic as it stands, so it has to hold "user7", not 7.
    const QString topic = request.field(QStringLiteral("userID"));
    return listReply(openRequests(*demo, [&](const DemoNotification& n) { return n.topic == topic; }));
  });

  backend.on(QStringLiteral("needs/needsupdate.php"), kTenant, [demo](const DemoBackend::Request& request) {
    bool ok = false;
    // toLongLong returns 0 on failure, so ok is what tells a bad id from a real 0.
    const qint64 id = request.field(QStringLiteral("notificationID")).toLongLong(&ok);
    const QList<DemoNotification>& list = demo->state<Notifications>().list;
    const bool known = ok && std::any_of(list.begin(), list.end(), [id](const DemoNotification& n) {
                         return n.id == id && n.type == kNeed;
                       });
    if (!known) return failure();
    // The set holds an id once, so closing a request a second time changes nothing and still
    // succeeds.
    demo->state<HelpRequestsDone>().ids.insert(id);
    return success();
  });
}

}  // namespace features

}  // namespace demo
