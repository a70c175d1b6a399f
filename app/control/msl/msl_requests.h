#pragma once

#include "control/crud/api_request.h"

// The MSL screens' calls of the backend, each with its fields in the order they are sent; every one
// goes to the tenant's database.
namespace msl_requests {

// One activity as the form sends it.
struct Activity {
  QString date;  // "yyyy-M-d", as the date picker writes it
  QString type;  // "Event" or "RTD"
  QString name;
  QString governorate;
  QString location;
  QString rtdHelper;    // "1" for an RTD, else "0"
  QString eventHelper;  // "1" for an event, else "0"
};

// msl/activity_details.php: no fields; every activity, whoever added it.
ApiRequest activityDetails();
// msl/activity_insert.php: date, type, name, governorate, location, insertBy (the user name),
// insertByID (the user id), rtdHelper, eventHelper.
ApiRequest activityInsert(const Activity& activity, const QString& insertBy, const QString& insertById);
// msl/activity_edit.php: date, type, name, governorate, location, rtdHelper, eventHelper,
// activityID; no author.
ApiRequest activityEdit(const Activity& activity, const QString& activityId);
// msl/activity_delete.php: activityID.
ApiRequest activityDelete(const QString& activityId);

}  // namespace msl_requests
