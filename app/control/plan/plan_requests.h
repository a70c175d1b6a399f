#pragma once

#include "control/crud/api_request.h"

// The weekly plans' calls of the backend, each with its fields in the order they are sent; all in
// the tenant's database.
namespace plan_requests {

// plan/plantadmin.php: "zone". The weekly plans of the zone.
ApiRequest plansOfZone(const QString& zone);

// plan/planteamview.php: "usersid", "zone". The weekly plans of the user's team.
ApiRequest plansOfTeam(const QString& userId, const QString& zone);

// plan/planuserview.php: "usersid". The user's own weekly plans.
ApiRequest plansOfUser(const QString& userId);

// The seven texts of a weekly plan's form, in the order they are sent.
struct WeekTexts {
  QString date;  // the week's first day, "yyyy-M-d" as picked
  QString sat, sun, mon, tu, wed, thu;
};

// plan/planinsert.php: the week's texts, "zone", "usersid", "usersname".
ApiRequest insertPlan(const WeekTexts& week, const QString& zone, const QString& userId,
                      const QString& userName);
// plan/planedit.php: the week's texts, "usersid", "usersname", "planid".
ApiRequest editPlan(const WeekTexts& week, const QString& userId, const QString& userName,
                    const QString& planId);
// plan/plandelete.php: "planid".
ApiRequest deletePlan(const QString& planId);

// plan/new_fetch_plan.php, no field of its own: every calendar plan of the tenant.
ApiRequest calendarPlans();
// plan/new_plan_insert.php: "date", "planName", "planNote" (the region), "planByID".
ApiRequest insertCalendarPlan(const QString& date, const QString& name, const QString& region,
                              const QString& userId);

}  // namespace plan_requests
