#pragma once

#include "control/crud/api_request.h"

// The daily report's calls of the backend, each with its fields in the order they are sent.
namespace report_requests {

// A new doctor call, field by field as report/new_dailyreport_insert.php takes it.
struct NewCall {
  QString drid;
  QString timestamp;  // network time when the call was entered
  QString fieldate;   // the day of the visit
  QString drname;
  QString drClass;
  QString speciality;
  QString pharmacy;
  QString region;
  QString zone;
  QString sequence;
  QString items;      // the products joined by ", "
  QString responses;  // one per product, joined by ", "
  QString visited;
  QString needs;
  QString issueDescription;
  QString note;
  QString usersid;
  QString usersname;
};
// report/new_dailyreport_insert.php in the tenant's database: the eighteen fields of NewCall in
// its order.
ApiRequest addReport(const NewCall& call);

// A correction of a stored call, as report/new_edit_report.php takes it.
struct Correction {
  QString fieldDate;
  QString sequence;
  QString items;
  QString responses;
  QString visited;
  QString needs;
  QString issueDescription;
  QString note;
  QString reportid;
};
// report/new_edit_report.php in the tenant's database: the nine fields of Correction in its order.
ApiRequest editReport(const Correction& correction);

// report/calculatesequence.php in the tenant's database: "drid", "id" (the user), "month" (the
// field date).
ApiRequest visitSequence(const QString& drid, const QString& userId, const QString& month);

// report/get_leader_for_notifications.php in "users": "position" (the role), "company".
ApiRequest leaders(const QString& position, const QString& company);

}  // namespace report_requests
