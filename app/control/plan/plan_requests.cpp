/*
 * Builds the requests for weekly and calendar plans as plain values; nothing is sent from here.
 * Each public function pairs a fixed script path with an ordered list of form fields and passes
 * both through one local helper. The insert and edit calls start from a shared list of the seven
 * week texts, then append the fields that tell them apart.
 */
#include "control/plan/plan_requests.h"

namespace plan_requests {

namespace {
// The path is read as Latin-1, which the ASCII literals passed below satisfy; the fields come by
// value so that a caller can move its list in.
ApiRequest request(const char* path, platform::FormFields fields) {
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest plansOfZone(const QString& zone) {
  return request("plan/plantadmin.php", {{QStringLiteral("zone"), zone}});
}

ApiRequest plansOfTeam(const QString& userId, const QString& zone) {
  return request("plan/planteamview.php",
                 {{QStringLiteral("usersid"), userId}, {QStringLiteral("zone"), zone}});
}

ApiRequest plansOfUser(const QString& userId) {
  return request("plan/planuserview.php", {{QStringLiteral("usersid"), userId}});
}

namespace {
platform::FormFields weekFields(const WeekTexts& week) {
  return {{QStringLiteral("date"), week.date}, {QStringLiteral("sat"), week.sat},
          {QStringLiteral("sun"), week.sun},   {QStringLiteral("mon"), week.mon},
          {QStringLiteral("tu"), week.tu},     {QStringLiteral("wed"), week.wed},
          {QStringLiteral("thu"), week.thu}};
}
}  // namespace

ApiRequest insertPlan(const WeekTexts& week, const QString& zone, const QString& userId,
                      const QString& userName) {
  // Appending keeps the declared order: date, sat to thu, then zone, usersid and usersname.
  platform::FormFields fields = weekFields(week);
  fields.append({QStringLiteral("zone"), zone});
  fields.append({QStringLiteral("usersid"), userId});
  fields.append({QStringLiteral("usersname"), userName});
  return request("plan/planinsert.php", std::move(fields));
}

ApiRequest editPlan(const WeekTexts& week, const QString& userId, const QString& userName,
                    const QString& planId) {
  // Unlike an insert, an edit carries no zone; the plan's id closes the list instead.
  platform::FormFields fields = weekFields(week);
  fields.append({QStringLiteral("usersid"), userId});
  fields.append({QStringLiteral("usersname"), userName});
  fields.append({QStringLiteral("planid"), planId});
  return request("plan/planedit.php", std::move(fields));
}

ApiRequest deletePlan(const QString& planId) {
  return request("plan/plandelete.php", {{QStringLiteral("planid"), planId}});
}

ApiRequest calendarPlans() { return request("plan/new_fetch_plan.php", {}); }

ApiRequest insertCalendarPlan(const QString& date, const QString& name, const QString& region,
                              const QString& userId) {
  return request("plan/new_plan_insert.php", {{QStringLiteral("date"), date},
                                              {QStringLiteral("planName"), name},
                                              {QStringLiteral("planNote"), region},
                                              {QStringLiteral("planByID"), userId}});
}

}  // namespace plan_requests
