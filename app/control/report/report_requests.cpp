/*
 * Turns the texts of a report into backend requests by appending named fields one by one, in the
 * order they are to be sent. Values pass through as they are, without any check, and sending is
 * left to the caller.
 */
#include "control/report/report_requests.h"

namespace report_requests {

namespace {
// Appends without looking for the name, so adding one twice would list it twice; an empty value
// still makes a field.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}
}  // namespace

ApiRequest addReport(const NewCall& call) {
  ApiRequest request{QStringLiteral("report/new_dailyreport_insert.php"), {}, std::nullopt};
  add(request, "drid", call.drid);
  add(request, "timestamp", call.timestamp);
  add(request, "fieldate", call.fieldate);
  add(request, "drname", call.drname);
  add(request, "drClass", call.drClass);
  add(request, "speciality", call.speciality);
  add(request, "pharmacy", call.pharmacy);
  add(request, "region", call.region);
  add(request, "zone", call.zone);
  add(request, "sequence", call.sequence);
  add(request, "items", call.items);
  add(request, "responses", call.responses);
  add(request, "visited", call.visited);
  add(request, "needs", call.needs);
  add(request, "issueDescription", call.issueDescription);
  add(request, "note", call.note);
  add(request, "usersid", call.usersid);
  add(request, "usersname", call.usersname);
  return request;
}

ApiRequest editReport(const Correction& correction) {
  ApiRequest request{QStringLiteral("report/new_edit_report.php"), {}, std::nullopt};
  // Spelt "fieldDate" here but "fieldate" in addReport: the names belong to different endpoints
  // and cannot be swapped.
  add(request, "fieldDate", correction.fieldDate);
  add(request, "sequence", correction.sequence);
  add(request, "items", correction.items);
  add(request, "responses", correction.responses);
  add(request, "visited", correction.visited);
  add(request, "needs", correction.needs);
  add(request, "issueDescription", correction.issueDescription);
  add(request, "note", correction.note);
  // Tells which stored report is meant. Doctor, zone and user are not among the fields, so a
  // correction carries no change of them.
  add(request, "reportid", correction.reportid);
  return request;
}

ApiRequest visitSequence(const QString& drid, const QString& userId, const QString& month) {
  ApiRequest request{QStringLiteral("report/calculatesequence.php"), {}, std::nullopt};
  add(request, "drid", drid);
  add(request, "id", userId);
  add(request, "month", month);
  return request;
}

ApiRequest leaders(const QString& position, const QString& company) {
  // The third member names the database; the other requests here leave it empty and so stay in the
  // tenant's.
  ApiRequest request{QStringLiteral("report/get_leader_for_notifications.php"), {}, QStringLiteral("users")};
  add(request, "position", position);
  add(request, "company", company);
  return request;
}

}  // namespace report_requests
