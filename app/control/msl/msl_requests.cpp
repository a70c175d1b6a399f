#include "control/msl/msl_requests.h"

namespace msl_requests {

namespace {
ApiRequest call(const char* path) { return ApiRequest{QString::fromLatin1(path), {}, std::nullopt}; }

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
}  // namespace

ApiRequest activityDetails() { return call("msl/activity_details.php"); }

ApiRequest activityInsert(const Activity& activity, const QString& insertBy, const QString& insertById) {
  ApiRequest request = call("msl/activity_insert.php");
  addDetails(request, activity);
  add(request, "insertBy", insertBy);
  add(request, "insertByID", insertById);
  add(request, "rtdHelper", activity.rtdHelper);
  add(request, "eventHelper", activity.eventHelper);
  return request;
}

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

}  // namespace msl_requests
