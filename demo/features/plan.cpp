// The plans: a few weeks of weekly plans for the field users and leaders of each zone, listed by
// zone, by team and by user, added, edited and deleted by id; and two weeks of calendar plans.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

namespace demo {

namespace {
struct DemoWeeklyPlan {
  qint64 id = 0;
  QString date;      // the week's first day, as the form writes it ("yyyy-M-d")
  QStringList days;  // Saturday to Thursday
  QString zone;
  qint64 userId = 0;
  QString userName;

  // value() gives an empty string for a day that is not in the list, so a plan with fewer than six
  // days still makes a full row.
  QJsonObject row() const {
    return {
        {QStringLiteral("plan_id"), id},
        {QStringLiteral("plan_date"), date},
        {QStringLiteral("sat"), days.value(0)},
        {QStringLiteral("sun"), days.value(1)},
        {QStringLiteral("mon"), days.value(2)},
        {QStringLiteral("tu"), days.value(3)},
        {QStringLiteral("wed"), days.value(4)},
        {QStringLiteral("thu"), days.value(5)},
        {QStringLiteral("user_zone"), zone},
        {QStringLiteral("plan_usersid"), userId},
        {QStringLiteral("plan_usersname"), userName},
    };
  }
};

// A plan of the calendar: who means to be in which region on which day.
struct DemoCalendarPlan {
  // Drawn from the same counter as the weekly plans' ids, so the two kinds never share a number.
  qint64 id = 0;
  QString date;  // "yyyy-MM-dd"
  QString name;
  QString region;
  qint64 byId = 0;

  QJsonObject row() const {
    return {{QStringLiteral("plan_id"), id},
            {QStringLiteral("plan_date"), date},
            {QStringLiteral("plan_name"), name},
            {QStringLiteral("plan_note"), region},
            {QStringLiteral("plan_by_id"), byId}};
  }
};

// Both kinds of plan in one state. Reach it through plans(), which fills it on first use; taken
// straight from the backend it may still be empty.
struct WeeklyPlans {
  QList<DemoCalendarPlan> calendar;
  QList<DemoWeeklyPlan> list;
  qint64 nextId = 1;
  bool seeded = false;
};

// No leading zeros, unlike kDateFormat's use in the calendar: 5 March 2024 becomes "2024-3-5".
QString formDate(QDate day) {
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// The Saturday that begins the week of `day`.
QDate weekStart(QDate day) { return day.addDays(-((day.dayOfWeek() + 1) % 7)); }

// The distinct regions of the zone's pharmacies, in the order they first appear.
QStringList regionsOfZone(const DemoData& data, const QString& zone) {
  QStringList regions;
  for (const DemoPharmacy& pharmacy : data.pharmacies)
    if (pharmacy.zone == zone && !regions.contains(pharmacy.region)) regions << pharmacy.region;
  // Keeps the result from ever being empty: the callers take a remainder by its size, which would
  // otherwise divide by zero.
  if (regions.isEmpty()) regions << zone;
  return regions;
}

// Fills the plans on the first call and returns the same state afterwards, so added, edited and
// deleted plans are not overwritten. The users are read at that first call, not when the handlers
// are registered.
WeeklyPlans& plans(const DemoBackend& backend) {
  WeeklyPlans& state = backend.state<WeeklyPlans>();
  if (state.seeded) return state;
  state.seeded = true;
  // Qt counts Monday as 1, so a start on a Friday (5) goes back (5 + 1) % 7 = 6 days, and one on a
  // Saturday (6) goes back none.
  const QDate thisWeek = weekStart(backend.startedAt().date());
  for (const DemoUser& user : backend.data().users) {
    // Users not yet approved or without their information filled in have no plans, nor do those of
    // rule 2. The calendar loop below applies the same test.
    if (!user.approved || !user.infoUpdated || user.rule == 2) continue;
    const QString zone = splitZones(user.zone).value(0);
    const QStringList regions = regionsOfZone(backend.data(), zone);
    // Counts down so that the oldest week gets the lowest id: two weeks ago, last week, this week.
    for (int week = 2; week >= 0; --week) {
      DemoWeeklyPlan plan;
      plan.id = state.nextId++;
      plan.date = formDate(thisWeek.addDays(-7 * week));
      // Six days, in the order row() reads them. The regions rotate by user, week and day: with
      // user 5 and three regions, two weeks ago starts at (5 + 2 + 0) % 3 = 1 and goes on with 2,
      // 0, 1.
      for (int day = 0; day < 6; ++day)
        plan.days << regions.value(int((user.id + week + day) % regions.size()));
      plan.zone = zone;
      plan.userId = user.id;
      plan.userName = user.name;
      state.list.append(plan);
    }
  }
  // Two weeks of calendar plans around the start, none on a Friday.
  const QDate today = backend.startedAt().date();
  for (const DemoUser& user : backend.data().users) {
    if (!user.approved || !user.infoUpdated || user.rule == 2) continue;
    const QStringList regions = regionsOfZone(backend.data(), splitZones(user.zone).value(0));
    // The step of 2 to 4 days and the shift of 0 or 1 come from the user's id, so that users
    // differ. User 5 steps by 4 from -7 (-7, -3, 1, 5) and is shifted by one, which gives days -6,
    // -2, 2 and 6 from the start.
    for (int offset = -7; offset <= 7; offset += 2 + int(user.id % 3)) {
      const QDate day = today.addDays(offset + int(user.id % 2));
      // Skipped before an id is drawn, so a Friday leaves no gap in the numbers.
      if (day.dayOfWeek() == Qt::Friday) continue;
      // Adding 7 to an offset that starts at -7 keeps the sum from going negative, as the
      // remainder in C++ would then be negative too and no valid index.
      state.calendar.append({state.nextId++, day.toString(kDateFormat), user.name,
                             regions.value(int((user.id + offset + 7) % regions.size())), user.id});
    }
  }
  return state;
}

// Compares as text, so "07" does not find plan 7 and an empty id finds none. The pointer leads
// into state.list and holds only until a plan is added or removed.
DemoWeeklyPlan* planWithId(WeeklyPlans& state, const QString& id) {
  for (DemoWeeklyPlan& plan : state.list)
    if (QString::number(plan.id) == id) return &plan;
  return nullptr;
}

void readDays(const DemoBackend::Request& request, DemoWeeklyPlan& plan) {
  plan.date = request.field(QStringLiteral("date"));
  // Cleared first, because an edited plan already holds six days and row() would go on showing
  // those. The names below must stay in row()'s order, as days are told apart by position alone.
  plan.days.clear();
  for (const char* day : {"sat", "sun", "mon", "tu", "wed", "thu"})
    plan.days << request.field(QLatin1String(day));
}

// Returns the rows `keep` accepts, in the order the plans were added; none is a success with an
// empty array. It runs `keep` before returning, so the handlers may capture their locals by
// reference.
template <class Keep>
testing_support::ScriptedReply listOf(const DemoBackend* demo, Keep keep) {
  QJsonArray rows;
  for (const DemoWeeklyPlan& plan : plans(*demo).list)
    if (keep(plan)) rows.append(plan.row());
  return success(rows);
}
}  // namespace

namespace features {

void plan(DemoBackend& backend) {
  // The handlers outlive this call and keep the pointer, so the backend must live as long as they
  // do.
  const DemoBackend* demo = &backend;
  // A leader of several zones sends them joined by ","; a plan is listed for each of them.
  backend.on(QStringLiteral("plan/plantadmin.php"), kTenant, [demo](const DemoBackend::Request& request) {
    const QStringList zones = splitZones(request.field(QStringLiteral("zone")));
    return listOf(demo, [&zones](const DemoWeeklyPlan& plan) { return zones.contains(plan.zone); });
  });
  backend.on(QStringLiteral("plan/planteamview.php"), kTenant, [demo](const DemoBackend::Request& request) {
    const QStringList zones = splitZones(request.field(QStringLiteral("zone")));
    return listOf(demo, [&zones](const DemoWeeklyPlan& plan) { return zones.contains(plan.zone); });
  });
  backend.on(QStringLiteral("plan/planuserview.php"), kTenant, [demo](const DemoBackend::Request& request) {
    const QString user = request.field(QStringLiteral("usersid"));
    return listOf(demo, [&user](const DemoWeeklyPlan& plan) { return QString::number(plan.userId) == user; });
  });
  backend.on(QStringLiteral("plan/new_fetch_plan.php"), kTenant, [demo](const DemoBackend::Request&) {
    QJsonArray rows;
    for (const DemoCalendarPlan& plan : plans(*demo).calendar) rows.append(plan.row());
    return success(rows);
  });
  backend.on(QStringLiteral("plan/new_plan_insert.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               WeeklyPlans& state = plans(*demo);
               const QDate day = QDate::fromString(request.field(QStringLiteral("date")), kDateFormat);
               // Checked before nextId is used, so a refused request changes nothing.
               if (!day.isValid()) return failure();
               state.calendar.append({state.nextId++, day.toString(kDateFormat),
                                      request.field(QStringLiteral("planName")),
                                      request.field(QStringLiteral("planNote")),
                                      request.field(QStringLiteral("planByID")).toLongLong()});
               return success();
             });
  backend.on(QStringLiteral("plan/planinsert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    WeeklyPlans& state = plans(*demo);
    DemoWeeklyPlan plan;
    plan.id = state.nextId++;
    readDays(request, plan);
    // A plan belongs to one zone: of several sent, only the first is kept.
    plan.zone = splitZones(request.field(QStringLiteral("zone"))).value(0);
    plan.userId = request.field(QStringLiteral("usersid")).toLongLong();
    plan.userName = request.field(QStringLiteral("usersname"));
    state.list.append(plan);
    return success();
  });
  backend.on(QStringLiteral("plan/planedit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoWeeklyPlan* plan = planWithId(plans(*demo), request.field(QStringLiteral("planid")));
    // Only the planner edits a plan.
    if (!plan || QString::number(plan->userId) != request.field(QStringLiteral("usersid"))) return failure();
    // Only the date and the days change; id, zone and user stay as they were inserted.
    readDays(request, *plan);
    return success();
  });
  backend.on(QStringLiteral("plan/plandelete.php"), kTenant, [demo](const DemoBackend::Request& request) {
    WeeklyPlans& state = plans(*demo);
    const DemoWeeklyPlan* plan = planWithId(state, request.field(QStringLiteral("planid")));
    if (!plan) return failure();
    state.list.removeIf([plan](const DemoWeeklyPlan& p) { return &p == plan; });
    return success();
  });
}

}  // namespace features
}  // namespace demo
