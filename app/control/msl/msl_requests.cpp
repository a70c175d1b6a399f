/*
 * Builds the requests of the MSL screens as plain values, a path and a list of named text fields;
 * nothing is sent from here. Each request starts from call(), which gives it no fields, and grows
 * by appending, so the order of the statements is the order of the fields. addDetails and
 * addScores hold what an insert and its edit share. Values are passed on as given: an empty text
 * still makes a field.
 */
#include "control/msl/msl_requests.h"

namespace msl_requests {

namespace {
ApiRequest call(const char* path) { return ApiRequest{QString::fromLatin1(path), {}, std::nullopt}; }

// Appends without looking for an earlier field of that name, so adding a name twice gives two
// fields. `name` must be Latin-1, while `value` may hold any text.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}

// What the insert and the edit both send first.
void addDetails(ApiRequest& request, const Activity& activity) {
  add(request, "date", activity.date);
  add(request, "type", activity.type);
  add(request, "name", activity.name);
  add(request, "governorate", activity.governorate);
  add(request, "location", activity.location);
}

// The quartile, the scores and their total, as the insert and the edit both send them.
void addScores(ApiRequest& request, const Assessment& assessment) {
  add(request, "quartile", assessment.quartile);
  // The names count from 1 while the list counts from 0: three scores go out as a1, a2 and a3. An
  // empty list leaves just the quartile and the total.
  for (int i = 0; i < assessment.scores.size(); ++i)
    request.fields.append({QStringLiteral("a%1").arg(i + 1), assessment.scores.at(i)});
  // Sent as the caller gives it: the scores are not added up here, so a changed score needs its
  // total renewed before the request is built.
  add(request, "aTotal", assessment.total);
}
}  // namespace

ApiRequest activityDetails() { return call("msl/activity_details.php"); }

ApiRequest activityInsert(const Activity& activity, const QString& insertBy, const QString& insertById) {
  ApiRequest request = call("msl/activity_insert.php");
  addDetails(request, activity);
  // These two go between the shared details and the helper fields; moving the helpers into
  // addDetails would change the field order of the insert.
  add(request, "insertBy", insertBy);
  add(request, "insertByID", insertById);
  add(request, "rtdHelper", activity.rtdHelper);
  add(request, "eventHelper", activity.eventHelper);
  return request;
}

// Sends the insert's fields without the two that name the user, and puts the record's id at the
// end.
ApiRequest activityEdit(const Activity& activity, const QString& activityId) {
  ApiRequest request = call("msl/activity_edit.php");
  addDetails(request, activity);
  add(request, "rtdHelper", activity.rtdHelper);
  add(request, "eventHelper", activity.eventHelper);
  add(request, "activityID", activityId);
  return request;
}

ApiRequest activityDelete(const QString& activityId) {
  ApiRequest request = call("msl/activity_delete.php");
  add(request, "activityID", activityId);
  return request;
}

ApiRequest assessmentByQuartile() { return call("msl/assessment_by_quartile.php"); }

ApiRequest assessmentDetails(const QString& quartile) {
  ApiRequest request = call("msl/assessment_details.php");
  add(request, "quartile", quartile);
  return request;
}

// `name`, `zone` and `userId` come beside the assessment because the edit sends none of them: it
// carries just the quartile, the scores and the total, with who updated it and the record's id.
ApiRequest assessmentInsert(const Assessment& assessment, const QString& name, const QString& zone,
                            const QString& userId, const QString& by) {
  ApiRequest request = call("msl/assessment_insert.php");
  add(request, "name", name);
  add(request, "zone", zone);
  add(request, "userID", userId);
  addScores(request, assessment);
  // The spelling differs between requests: "By" here, "by" in the field reports, "insertBy" for
  // activities, "updatedBy" in the edit below. PHP tells the letter case of form fields apart, so
  // one cannot stand for another.
  add(request, "By", by);
  return request;
}

ApiRequest assessmentEdit(const Assessment& assessment, const QString& updatedBy,
                          const QString& assessmentId) {
  ApiRequest request = call("msl/assessment_edit.php");
  addScores(request, assessment);
  add(request, "updatedBy", updatedBy);
  add(request, "assessmentID", assessmentId);
  return request;
}

ApiRequest assessmentDelete(const QString& assessmentId) {
  ApiRequest request = call("msl/assessment_delete.php");
  add(request, "assessmentID", assessmentId);
  return request;
}

ApiRequest fieldByName() { return call("msl/field_by_name.php"); }

ApiRequest fieldDateGroup(const QString& userId) {
  ApiRequest request = call("msl/field_date_group.php");
  add(request, "userID", userId);
  return request;
}

ApiRequest fieldDetails(const QString& date, const QString& userId) {
  ApiRequest request = call("msl/field_details.php");
  add(request, "date", date);
  add(request, "userID", userId);
  return request;
}

ApiRequest fieldInsert(const FieldReport& report, const QString& by, const QString& byId) {
  ApiRequest request = call("msl/field_insert.php");
  add(request, "date", report.date);
  add(request, "medRepName", report.medRepName);
  add(request, "drName", report.drName);
  add(request, "zone", report.zone);
  add(request, "region", report.region);
  add(request, "items", report.items);
  add(request, "evaluation", report.evaluation);
  add(request, "notes", report.notes);
  add(request, "by", by);
  add(request, "byID", byId);
  return request;
}

ApiRequest fieldEdit(const FieldReport& report, const QString& by, const QString& byId,
                     const QString& fieldId) {
  // Starting from the insert keeps the two in step: a field added to fieldInsert goes out with the
  // edit as well.
  ApiRequest request = fieldInsert(report, by, byId);
  // Without this the edit would be posted to the insert's path.
  request.path = QStringLiteral("msl/field_edit.php");
  add(request, "fieldID", fieldId);
  return request;
}

ApiRequest fieldDelete(const QString& fieldId) {
  ApiRequest request = call("msl/field_delete.php");
  add(request, "fieldID", fieldId);
  return request;
}

ApiRequest trainingData() { return call("msl/training_data.php"); }

ApiRequest trainingDetails(const QString& userId) {
  ApiRequest request = call("msl/training_details.php");
  add(request, "userID", userId);
  return request;
}

ApiRequest trainingMoreDetails(const QString& userId) {
  ApiRequest request = call("msl/training_more_details.php");
  add(request, "userID", userId);
  return request;
}

// `training` holds what an edit sends again; the user, the time stamp, the name, the zone and the
// trainer are parameters of their own, as trainingEdit leaves them out.
ApiRequest trainingInsert(const Training& training, const QString& userId, const QString& timeStamp,
                          const QString& name, const QString& zone, const QString& trainer) {
  ApiRequest request = call("msl/training_insert.php");
  add(request, "userID", userId);
  add(request, "timeStamp", timeStamp);
  add(request, "date", training.date);
  add(request, "name", name);
  add(request, "zone", zone);
  add(request, "products", training.products);
  add(request, "type", training.type);
  add(request, "evaluation", training.evaluation);
  add(request, "trainer", trainer);
  return request;
}

ApiRequest trainingEdit(const Training& training, const QString& trainingId) {
  ApiRequest request = call("msl/training_edit.php");
  // The id goes first here, while the activity, assessment and field report edits put it last.
  add(request, "trainingID", trainingId);
  add(request, "date", training.date);
  add(request, "products", training.products);
  add(request, "type", training.type);
  add(request, "evaluation", training.evaluation);
  return request;
}

// Like the other deletes, it sends the record's id and nothing about the user.
ApiRequest trainingDelete(const QString& trainingId) {
  ApiRequest request = call("msl/training_delete.php");
  add(request, "trainingID", trainingId);
  return request;
}

}  // namespace msl_requests
