// The vacation requests: a few for the field users and leaders in every state of the two-step
// decision, listed by user, by zone and for the whole firm; new requests, the leaders to name in
// them, and the decisions, each taken only while its step is open.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

namespace demo {

namespace {
// Registers six request handlers on a DemoBackend. Five of them list, decide or add entries in one
// Vacations state that the backend keeps; the sixth only reads the backend's users. Those five
// reach the state through vacations(), which fills in the fixtures on first use, so it does not
// matter which request arrives first. The three listings differ only in the filter they hand to
// listOf(), while a decision or a new request changes the state in place and shows up in the next
// listing.
const QString kPending = QStringLiteral("Pending");

struct DemoVacation {
  qint64 id = 0;
  qint64 userId = 0;
  QString userName;
  QString zone;
  qint64 days = 0;
  QString reason;
  QString from;  // as the form writes it ("yyyy-M-d")
  QString to;    // "yyyy-MM-dd"
  QString timestamp;
  // Both steps start open. The insert handler relies on this default, as it sets neither of them.
  QString first = kPending;
  QString second = kPending;

  // Ids and days leave as JSON numbers, although requests bring them as text.
  QJsonObject row() const {
    return {
        {QStringLiteral("vacation_id"), id},
        {QStringLiteral("usersname"), userName},
        {QStringLiteral("vacation_days"), days},
        {QStringLiteral("vacation_reason"), reason},
        {QStringLiteral("vacation_from"), from},
        {QStringLiteral("vacation_to"), to},
        {QStringLiteral("user_zone"), zone},
        {QStringLiteral("usersid"), userId},
        {QStringLiteral("vacation_timestamp"), timestamp},
        {QStringLiteral("vacation_first"), first},
        {QStringLiteral("vacation_second"), second},
    };
  }
};

struct Vacations {
  QList<DemoVacation> list;
  // Shared by fixtures and new requests: the six fixtures take 1 to 6, so the first inserted
  // request gets 7.
  qint64 nextId = 1;
  bool seeded = false;
};

// Month and day are not padded: 5 March 2025 gives "2025-3-5".
QString formDate(QDate day) {
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// Returns a reference into the backend's state, so changes made by the handlers last. Reading the
// state without this call could find an empty list, and a request inserted then would take an id
// meant for a fixture.
Vacations& vacations(const DemoBackend& backend) {
  Vacations& state = backend.state<Vacations>();
  if (state.seeded) return state;
  state.seeded = true;
  const QList<DemoUser>& users = backend.data().users;
  const DemoUser& rep = userWithEmail(users, accounts::kRepresentative);
  const DemoUser& baghdad = userWithEmail(users, accounts::kRepresentativeBaghdad);
  const DemoUser& leader = userWithEmail(users, accounts::kTeamLeader);
  const DemoUser& junior = userWithEmail(users, accounts::kMslJunior);
  const DemoUser& hr = userWithEmail(users, accounts::kHr);
  const QDateTime& now = backend.startedAt();
  // Points into the backend's user list and lives only during the seeding; the vacation itself
  // receives its own id and name values.
  struct Fixture {
    const DemoUser* user;
    int askedDaysAgo;
    int startsInDays;
    int days;
    const char* reason;
    QString first;
    QString second;
  };
  // The wording carries meaning: anything other than exactly "Pending" closes a step, and a text
  // starting with "Refused" closes the whole request.
  const QString approvedByLeader = QStringLiteral("Approved By - ") + leader.name;
  // Order fixes the ids. Request 1 is fully decided, 2 waits for its second step, 4 is closed by
  // the refusal in its first, and 3, 5 and 6 are open in both.
  const QList<Fixture> fixtures{
      {&rep, 40, -30, 3, "Ordinary leave", approvedByLeader, QStringLiteral("Approved By - ") + hr.name},
      {&rep, 3, 10, 2, "Conference leave", approvedByLeader, kPending},
      {&rep, 1, 20, 1, "Sick Leave", kPending, kPending},
      {&junior, 6, 4, 5, "Emergency leave", QStringLiteral("Refused By - ") + leader.name, kPending},
      {&baghdad, 2, 7, 4, "Meeting leave", kPending, kPending},
      {&leader, 5, 14, 2, "Ordinary leave", kPending, kPending},
  };
  for (const Fixture& fixture : fixtures) {
    DemoVacation vacation;
    vacation.id = state.nextId++;
    vacation.userId = fixture.user->id;
    vacation.userName = fixture.user->name;
    // Only the first zone is kept; value(0) yields an empty string when there is none.
    vacation.zone = splitZones(fixture.user->zone).value(0);
    vacation.days = fixture.days;
    vacation.reason = QString::fromLatin1(fixture.reason);
    const QDate start = now.date().addDays(fixture.startsInDays);
    vacation.from = formDate(start);
    // The first day counts as a day off, hence the minus one: 3 days starting 30 days ago end 28
    // days ago.
    vacation.to = start.addDays(fixture.days - 1).toString(kDateFormat);
    vacation.timestamp = now.addDays(-fixture.askedDaysAgo).toString(kDateTimeFormat);
    vacation.first = fixture.first;
    vacation.second = fixture.second;
    state.list.append(vacation);
  }
  return state;
}

// Runs the filter before returning and does not store it, so callers may capture their local
// variables by reference. No match still succeeds, with an empty array.
template <class Keep>
testing_support::ScriptedReply listOf(const DemoBackend* demo, Keep keep) {
  QJsonArray rows;
  for (const DemoVacation& vacation : vacations(*demo).list)
    if (keep(vacation)) rows.append(vacation.row());
  return success(rows);
}

// A refusal in either step ends the request, even if the other step is still pending.
bool refused(const DemoVacation& vacation) {
  return vacation.first.startsWith(QLatin1String("Refused")) ||
         vacation.second.startsWith(QLatin1String("Refused"));
}
}  // namespace

namespace features {

// The handlers keep a pointer to the backend, which must therefore outlive them.
void vacation(DemoBackend& backend) {
  const DemoBackend* demo = &backend;
  backend.on(
      QStringLiteral("vacation/vacationview.php"), kTenant, [demo](const DemoBackend::Request& request) {
        const QString user = request.field(QStringLiteral("userID"));
        // Compared as text, so an empty or non-numeric userID simply matches nobody.
        return listOf(demo, [&user](const DemoVacation& v) { return QString::number(v.userId) == user; });
      });
  backend.on(QStringLiteral("vacation/vacationviewadmin.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const QStringList zones = splitZones(request.field(QStringLiteral("zone")));
               // The request may name several zones, but a vacation has one: a user of two zones
               // is found only under the first.
               return listOf(demo, [&zones](const DemoVacation& v) { return zones.contains(v.zone); });
             });
  backend.on(
      QStringLiteral("vacation/vacation_view_by_zone.php"), kTenant,
      [demo](const DemoBackend::Request&) { return listOf(demo, [](const DemoVacation&) { return true; }); });
  // A step is decided once, and nothing more on a refused request; the final decision may come
  // before the leader's first one.
  backend.on(QStringLiteral("vacation/action_vacation.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const QString id = request.field(QStringLiteral("vacationID"));
               const QString on = request.field(QStringLiteral("actionOn"));
               // Iterates by reference because the decision is written straight into the listed
               // entry.
               for (DemoVacation& vacation : vacations(*demo).list) {
                 if (QString::number(vacation.id) != id) continue;
                 QString* step = on == QLatin1String("vacation_first")    ? &vacation.first
                                 : on == QLatin1String("vacation_second") ? &vacation.second
                                                                          : nullptr;
                 // The null test must come first, since an unknown actionOn leaves no step to
                 // read. The refusal test covers the other step: request 4 has a pending second
                 // step, yet deciding it fails because its first was refused.
                 if (!step || *step != kPending || refused(vacation)) return failure();
                 *step = request.field(QStringLiteral("actionDo"));
                 return success();
               }
               // Reached only when no request has the given id.
               return failure();
             });
  backend.on(QStringLiteral("vacation/vacationinsert.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               Vacations& state = vacations(*demo);
               DemoVacation vacation;
               vacation.id = state.nextId++;
               vacation.days = request.field(QStringLiteral("days")).toLongLong();
               vacation.reason = request.field(QStringLiteral("reason"));
               vacation.from = request.field(QStringLiteral("from"));
               vacation.to = request.field(QStringLiteral("to"));
               vacation.userId = request.field(QStringLiteral("usersid")).toLongLong();
               vacation.userName = request.field(QStringLiteral("usersname"));
               // Reduced to the first zone just as for the fixtures, so that the zone listing
               // treats both alike.
               vacation.zone = splitZones(request.field(QStringLiteral("zone"))).value(0);
               vacation.timestamp = request.field(QStringLiteral("timeStamp"));
               state.list.append(vacation);
               return success();
             });
  backend.on(QStringLiteral("vacation/get_leader_for_vacation.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const QString company = request.field(QStringLiteral("company"));
               QJsonArray rows;
               // Users are read anew on each request, and the company must match exactly,
               // including case.
               for (const DemoUser& user : demo->data().users) {
                 if (user.rule == 0 || user.company != company) continue;
                 rows.append(QJsonObject{{QStringLiteral("users_id"), user.id},
                                         {QStringLiteral("users_name"), user.name},
                                         {QStringLiteral("users_zone"), user.zone},
                                         {QStringLiteral("users_position"), user.position}});
               }
               return success(rows);
             });
}

}  // namespace features
}  // namespace demo
