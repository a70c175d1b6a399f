#pragma once

#include "control/crud/api_request.h"

#include <QStringList>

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

// One assessment as the form sends it: the six scores as typed and their total.
struct Assessment {
  QString quartile;    // "Q3, 2025"
  QStringList scores;  // a1 to a6
  QString total;
};

// msl/assessment_by_quartile.php: no fields; rows with "assessment_quartile", the latest first.
ApiRequest assessmentByQuartile();
// msl/assessment_details.php: quartile.
ApiRequest assessmentDetails(const QString& quartile);
// msl/assessment_insert.php: name, zone, userID (of the representative), quartile, a1 to a6,
// aTotal, By (the user name).
ApiRequest assessmentInsert(const Assessment& assessment, const QString& name, const QString& zone,
                            const QString& userId, const QString& by);
// msl/assessment_edit.php: quartile, a1 to a6, aTotal, updatedBy (the user name), assessmentID; the
// representative stays.
ApiRequest assessmentEdit(const Assessment& assessment, const QString& updatedBy,
                          const QString& assessmentId);
// msl/assessment_delete.php: assessmentID.
ApiRequest assessmentDelete(const QString& assessmentId);

// One field report as the form sends it, its texts as they stand (the evaluation may be empty).
struct FieldReport {
  QString date;
  QString medRepName;
  QString drName;
  QString zone;
  QString region;
  QString items;
  QString evaluation;
  QString notes;
};

// msl/field_by_name.php: no fields; one row per author of field reports.
ApiRequest fieldByName();
// msl/field_date_group.php: userID (the author); rows with "formatted_date", the latest first.
ApiRequest fieldDateGroup(const QString& userId);
// msl/field_details.php: date (a date group), userID.
ApiRequest fieldDetails(const QString& date, const QString& userId);
// msl/field_insert.php: date, medRepName, drName, zone, region, items, evaluation, notes, by (the
// user name), byID (the user id).
ApiRequest fieldInsert(const FieldReport& report, const QString& by, const QString& byId);
// msl/field_edit.php: the insert's fields, then fieldID.
ApiRequest fieldEdit(const FieldReport& report, const QString& by, const QString& byId,
                     const QString& fieldId);
// msl/field_delete.php: fieldID.
ApiRequest fieldDelete(const QString& fieldId);

// One training session as the form sends it.
struct Training {
  QString date;
  QString products;  // joined by ", "
  QString type;      // joined by ", "
  QString evaluation;
};

// msl/training_data.php: no fields; the sessions, one row per trainee shown.
ApiRequest trainingData();
// msl/training_details.php: userID (the trainee); his summary rows.
ApiRequest trainingDetails(const QString& userId);
// msl/training_more_details.php: userID; his sessions.
ApiRequest trainingMoreDetails(const QString& userId);
// msl/training_insert.php: userID, timeStamp, date, name, zone, products, type, evaluation,
// trainer (the user name).
ApiRequest trainingInsert(const Training& training, const QString& userId, const QString& timeStamp,
                          const QString& name, const QString& zone, const QString& trainer);
// msl/training_edit.php: trainingID, date, products, type, evaluation; the trainee stays.
ApiRequest trainingEdit(const Training& training, const QString& trainingId);
// msl/training_delete.php: trainingID.
ApiRequest trainingDelete(const QString& trainingId);

}  // namespace msl_requests
