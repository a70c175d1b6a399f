// The MSL hub's records: the activities of the MSL staff, every one listed to everyone, edited and
// deleted by id.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

namespace demo {

namespace {
// Answers list, insert, edit and delete requests for activities from a list kept in the backend's
// state. The first request that reaches activities() fills the list with five fixtures dated back
// from the backend's start, and later requests find it filled and see earlier changes. Edit and
// delete find the record by the text of its id and answer failure when none matches. The JSON is
// built from the fields at each listing, so a changed field shows in the next one.
struct DemoActivity {
  qint64 id = 0;
  QString date;  // as the form wrote it
  QString type;  // "Event" or "RTD"
  QString name;
  QString governorate;
  QString location;
  QString by;
  qint64 byId = 0;

  QJsonObject row() const {
    // Only the exact text "RTD" sets rtdHelper to 1; other text, an empty one too, sets
    // eventHelper instead, so the two flags are never equal.
    const bool rtd = type == QLatin1String("RTD");
    return {
        {QStringLiteral("activity_id"), id},
        {QStringLiteral("activity_date"), date},
        {QStringLiteral("activity_type"), type},
        {QStringLiteral("activity_name"), name},
        {QStringLiteral("activity_governorate"), governorate},
        {QStringLiteral("activity_lcation"), location},
        {QStringLiteral("activity_by"), by},
        {QStringLiteral("activity_by_id"), byId},
        {QStringLiteral("rtdHelper"), rtd ? 1 : 0},
        {QStringLiteral("eventHelper"), rtd ? 0 : 1},
    };
  }
};

struct Activities {
  QList<DemoActivity> list;
  // Only grows, so the id of a deleted record is not given out again.
  qint64 nextId = 1;
  // Tells a list not yet filled from one emptied by deletes, which must stay empty.
  bool seeded = false;
};

QString dayBefore(const QDateTime& now, int days) {
  // Month and day carry no leading zero: 21 days before 2025-03-10 gives "2025-2-17".
  const QDate day = now.date().addDays(-days);
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

Activities& activities(const DemoBackend& backend) {
  Activities& state = backend.state<Activities>();
  if (state.seeded) return state;
  state.seeded = true;
  const DemoUser& msl = userWithEmail(backend.data().users, accounts::kMsl);
  const DemoUser& junior = userWithEmail(backend.data().users, accounts::kMslJunior);
  const QDateTime& now = backend.startedAt();
  // Oldest first, so the ids rise with the dates; the 0 in each is a placeholder that the loop
  // below replaces.
  const QList<DemoActivity> fixtures{
      {0, dayBefore(now, 21), "Event", "Cardiology round table", QStringLiteral("بغداد /الرصافة"),
       "Medical City", msl.name, msl.id},
      {0, dayBefore(now, 14), "RTD", QStringLiteral("نقاش حول علاج السكري"), QStringLiteral("البصرة"),
       QStringLiteral("فندق البصرة"), junior.name, junior.id},
      {0, dayBefore(now, 9), "RTD", "Hypertension update", QStringLiteral("بغداد /الرصافة"),
       "Al-Kindi Hospital", msl.name, msl.id},
      {0, dayBefore(now, 5), "Event", "Pharmacists' evening", QStringLiteral("البصرة"), "Sheraton hall",
       junior.name, junior.id},
      {0, dayBefore(now, 2), "Event", QStringLiteral("يوم طبي مفتوح"), QStringLiteral("بغداد /الرصافة"),
       QStringLiteral("مستشفى الكندي"), msl.name, msl.id},
  };
  for (DemoActivity activity : fixtures) {
    activity.id = state.nextId++;
    state.list.append(activity);
  }
  return state;
}

// The form's fields into an activity (its id and author left as they are).
void readForm(const DemoBackend::Request& request, DemoActivity& activity) {
  activity.date = request.field(QStringLiteral("date"));
  activity.type = request.field(QStringLiteral("type"));
  activity.name = request.field(QStringLiteral("name"));
  activity.governorate = request.field(QStringLiteral("governorate"));
  activity.location = request.field(QStringLiteral("location"));
}

DemoActivity* activityWithId(Activities& state, const QString& id) {
  // The ids are compared as text, so "07" or an empty id finds nothing even where 7 exists. The
  // pointer leads into state.list and holds only until a record is added or removed.
  for (DemoActivity& activity : state.list)
    if (QString::number(activity.id) == id) return &activity;
  return nullptr;
}
}  // namespace

namespace features {

void msl(DemoBackend& backend) {
  const DemoBackend* demo = &backend;
  backend.on(QStringLiteral("msl/activity_details.php"), kTenant, [demo](const DemoBackend::Request&) {
    QJsonArray rows;
    for (const DemoActivity& activity : activities(*demo).list) rows.append(activity.row());
    return success(rows);
  });
  backend.on(QStringLiteral("msl/activity_insert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    Activities& state = activities(*demo);
    DemoActivity activity;
    activity.id = state.nextId++;
    readForm(request, activity);
    activity.by = request.field(QStringLiteral("insertBy"));
    // Text that is not a number gives 0, so such an author is stored with id 0.
    activity.byId = request.field(QStringLiteral("insertByID")).toLongLong();
    state.list.append(activity);
    return success();
  });
  backend.on(QStringLiteral("msl/activity_edit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoActivity* activity = activityWithId(activities(*demo), request.field(QStringLiteral("activityID")));
    if (!activity) return failure();
    readForm(request, *activity);
    return success();
  });
  backend.on(QStringLiteral("msl/activity_delete.php"), kTenant, [demo](const DemoBackend::Request& request) {
    Activities& state = activities(*demo);
    const DemoActivity* activity = activityWithId(state, request.field(QStringLiteral("activityID")));
    if (!activity) return failure();
    // Compares addresses, so the predicate must take its argument by reference; a copy would never
    // match the record found.
    state.list.removeIf([activity](const DemoActivity& a) { return &a == activity; });
    return success();
  });
}

}  // namespace features
}  // namespace demo
