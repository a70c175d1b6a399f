/*
 * Maps a weekly plan to and from JSON under keys spelled like the members. The strict readers
 * throw at the first bad key, so a plan is returned complete or not at all. A new member has to be
 * added to both functions, since nothing ties their lists together.
 */
#include "model/class/plan_model.h"

#include "model/class/strict_json.h"

PlanModel PlanModel::fromJson(const QJsonObject& json) {
  PlanModel plan;
  plan.plan_id = requiredJsonInteger(json, "plan_id");
  // Only checked to be a text: an empty or malformed date passes, and so does an empty day.
  plan.plan_date = requiredJsonText(json, "plan_date");
  plan.sat = requiredJsonText(json, "sat");
  plan.sun = requiredJsonText(json, "sun");
  plan.mon = requiredJsonText(json, "mon");
  plan.tu = requiredJsonText(json, "tu");
  plan.wed = requiredJsonText(json, "wed");
  plan.thu = requiredJsonText(json, "thu");
  plan.user_zone = requiredJsonText(json, "user_zone");
  plan.plan_usersid = requiredJsonInteger(json, "plan_usersid");
  plan.plan_usersname = requiredJsonText(json, "plan_usersname");
  return plan;
}

OrderedFields PlanModel::toJson() const {
  return {
      {QStringLiteral("plan_id"), plan_id},
      {QStringLiteral("plan_date"), plan_date},
      {QStringLiteral("sat"), sat},
      {QStringLiteral("sun"), sun},
      {QStringLiteral("mon"), mon},
      {QStringLiteral("tu"), tu},
      {QStringLiteral("wed"), wed},
      {QStringLiteral("thu"), thu},
      {QStringLiteral("user_zone"), user_zone},
      {QStringLiteral("plan_usersid"), plan_usersid},
      {QStringLiteral("plan_usersname"), plan_usersname},
  };
}
