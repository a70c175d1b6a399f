/*
 * Describes each backend call about vacations as an ApiRequest value holding a path and its form
 * fields. Nothing is sent here: the form's and the list's controllers build a request with these
 * functions and post it through CrudUpdate.
 */
#include "control/vacation/vacation_requests.h"

namespace vacation_requests {

namespace {
// The path goes through fromLatin1(), so it has to stay plain Latin-1 text. A call without fields
// of its own uses the empty default.
ApiRequest request(const char* path, platform::FormFields fields = {}) {
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest ownRequests(const QString& userId) {
  return request("vacation/vacationview.php", {{QStringLiteral("userID"), userId}});
}

ApiRequest requestsOfZone(const QString& zone) {
  return request("vacation/vacationviewadmin.php", {{QStringLiteral("zone"), zone}});
}

ApiRequest allRequests() { return request("vacation/vacation_view_by_zone.php"); }

// VacationViewcon passes "vacation_first" or "vacation_second" as `actionOn` and a text such as
// "Approved By - Sara" as `actionDo`.
ApiRequest decide(const QString& vacationId, const QString& actionOn, const QString& actionDo) {
  return request("vacation/action_vacation.php", {{QStringLiteral("vacationID"), vacationId},
                                                  {QStringLiteral("actionOn"), actionOn},
                                                  {QStringLiteral("actionDo"), actionDo}});
}

ApiRequest insert(const NewVacation& vacation) {
  return request("vacation/vacationinsert.php", {{QStringLiteral("days"), vacation.days},
                                                 {QStringLiteral("reason"), vacation.reason},
                                                 {QStringLiteral("from"), vacation.from},
                                                 {QStringLiteral("to"), vacation.to},
                                                 {QStringLiteral("usersid"), vacation.usersid},
                                                 {QStringLiteral("usersname"), vacation.usersname},
                                                 {QStringLiteral("zone"), vacation.zone},
                                                 {QStringLiteral("timeStamp"), vacation.timeStamp}});
}

// The shared helper sets no database, so it is named afterwards; without that the lookup would go
// to the tenant's database.
ApiRequest leaders(const QString& company) {
  ApiRequest call = request("vacation/get_leader_for_vacation.php", {{QStringLiteral("company"), company}});
  call.database = QStringLiteral("users");
  return call;
}

}  // namespace vacation_requests
