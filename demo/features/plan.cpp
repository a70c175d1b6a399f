// The weekly plans: a few weeks of plans for the field users and leaders of each zone, listed by
// zone, by team and by user, added, edited and deleted by id.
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

struct WeeklyPlans {
  QList<DemoWeeklyPlan> list;
  qint64 nextId = 1;
  bool seeded = false;
};

QString formDate(QDate day) {
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

// The Saturday that begins the week of `day`.
QDate weekStart(QDate day) { return day.addDays(-((day.dayOfWeek() + 1) % 7)); }

QStringList regionsOfZone(const DemoData& data, const QString& zone) {
  QStringList regions;
  for (const DemoPharmacy& pharmacy : data.pharmacies)
    if (pharmacy.zone == zone && !regions.contains(pharmacy.region)) regions << pharmacy.region;
  if (regions.isEmpty()) regions << zone;
  return regions;
}

WeeklyPlans& plans(const DemoBackend& backend) {
  WeeklyPlans& state = backend.state<WeeklyPlans>();
  if (state.seeded) return state;
  state.seeded = true;
  const QDate thisWeek = weekStart(backend.startedAt().date());
  for (const DemoUser& user : backend.data().users) {
    if (!user.approved || !user.infoUpdated || user.rule == 2) continue;
    const QString zone = splitZones(user.zone).value(0);
    const QStringList regions = regionsOfZone(backend.data(), zone);
    for (int week = 2; week >= 0; --week) {
      DemoWeeklyPlan plan;
      plan.id = state.nextId++;
      plan.date = formDate(thisWeek.addDays(-7 * week));
      for (int day = 0; day < 6; ++day)
        plan.days << regions.value(int((user.id + week + day) % regions.size()));
      plan.zone = zone;
      plan.userId = user.id;
      plan.userName = user.name;
      state.list.append(plan);
    }
  }
  return state;
}

DemoWeeklyPlan* planWithId(WeeklyPlans& state, const QString& id) {
  for (DemoWeeklyPlan& plan : state.list)
    if (QString::number(plan.id) == id) return &plan;
  return nullptr;
}

void readDays(const DemoBackend::Request& request, DemoWeeklyPlan& plan) {
  plan.date = request.field(QStringLiteral("date"));
  plan.days.clear();
  for (const char* day : {"sat", "sun", "mon", "tu", "wed", "thu"})
    plan.days << request.field(QLatin1String(day));
}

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
  backend.on(QStringLiteral("plan/planinsert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    WeeklyPlans& state = plans(*demo);
    DemoWeeklyPlan plan;
    plan.id = state.nextId++;
    readDays(request, plan);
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
