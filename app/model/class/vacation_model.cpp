/*
 * Copies one vacation row between a JSON object and the struct, key by key under the same names
 * both ways. The two methods share no state; reading stops at the first bad field, while writing
 * checks nothing.
 */
#include "model/class/vacation_model.h"

#include "model/class/strict_json.h"

VacationModel VacationModel::fromJson(const QJsonObject& json) {
  VacationModel vacation;
  // Keys are read in this order, so with several bad fields the first one listed decides the
  // exception. The half-filled local is then discarded and the caller gets no partial row.
  vacation.vacation_id = requiredJsonInteger(json, "vacation_id");
  vacation.usersname = requiredJsonText(json, "usersname");
  // Taken from the row as sent; it is not computed from or compared with vacation_from and
  // vacation_to, which stay unparsed text.
  vacation.vacation_days = requiredJsonInteger(json, "vacation_days");
  vacation.vacation_reason = requiredJsonText(json, "vacation_reason");
  vacation.vacation_from = requiredJsonText(json, "vacation_from");
  vacation.vacation_to = requiredJsonText(json, "vacation_to");
  vacation.user_zone = requiredJsonText(json, "user_zone");
  vacation.usersid = requiredJsonInteger(json, "usersid");
  vacation.vacation_timestamp = requiredJsonText(json, "vacation_timestamp");
  vacation.vacation_first = requiredJsonText(json, "vacation_first");
  vacation.vacation_second = requiredJsonText(json, "vacation_second");
  return vacation;
}

OrderedFields VacationModel::toJson() const {
  return {
      {QStringLiteral("vacation_id"), vacation_id},
      {QStringLiteral("usersname"), usersname},
      {QStringLiteral("vacation_days"), vacation_days},
      {QStringLiteral("vacation_reason"), vacation_reason},
      {QStringLiteral("vacation_from"), vacation_from},
      {QStringLiteral("vacation_to"), vacation_to},
      {QStringLiteral("user_zone"), user_zone},
      {QStringLiteral("usersid"), usersid},
      {QStringLiteral("vacation_timestamp"), vacation_timestamp},
      {QStringLiteral("vacation_first"), vacation_first},
      {QStringLiteral("vacation_second"), vacation_second},
  };
}
