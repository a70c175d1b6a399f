/*
 * Lists the activities and starts adding, editing and deleting them, on top of the loading, form
 * and delete steps inherited from MslListCon. Opening the page loads the list, and each action
 * hands its request or arguments to one inherited call.
 */
#include "control/msl/activity_details_con.h"

#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"

#include "platform/tasks/spawn.h"

namespace {
// Adding and editing share this form: without arguments it is opened for a new activity, with
// editArguments for an existing one.
const QString kForm = QStringLiteral("/ActivityFormView");
}

ActivityDetailsCon::ActivityDetailsCon(AppHost& host, QObject* parent) : MslListCon(host, parent) {}

void ActivityDetailsCon::onInit() {
  MslListCon::onInit();
  platform::spawn("loading the activities", getData());
}

QCoro::Task<> ActivityDetailsCon::getData() {
  return loadList<ActivityModel>(msl_requests::activityDetails(), &ActivityModel::fromJson);
}

// The author's number is compared as text, so author 42 is looked for as "42".
bool ActivityDetailsCon::canEdit(const ActivityModel& activity) const {
  return Session(host()).id() == QString::number(activity.authorId);
}

QCoro::Task<> ActivityDetailsCon::addActivity() { return openForm(kForm); }

// The numbers travel as text: an activity with id 15 is passed as "15", while "isEdit" stays a
// boolean.
QVariantMap ActivityDetailsCon::editArguments(const ActivityModel& activity) {
  return {
      {QStringLiteral("isEdit"), true},
      {QStringLiteral("activityID"), QString::number(activity.id)},
      {QStringLiteral("date"), activity.date},
      {QStringLiteral("type"), activity.type},
      {QStringLiteral("name"), activity.name},
      {QStringLiteral("gove"), activity.governorate},
      {QStringLiteral("location"), activity.location},
      {QStringLiteral("rtdHelper"), QString::number(activity.rtdHelper)},
      {QStringLiteral("eventHelper"), QString::number(activity.eventHelper)},
  };
}

QCoro::Task<> ActivityDetailsCon::editActivity(const ActivityModel& activity) {
  return openForm(kForm, editArguments(activity));
}

void ActivityDetailsCon::confirmDelete(const ActivityModel& activity) {
  // Copied out because the answer comes later, when the activity referred to may no longer exist.
  const QString id = QString::number(activity.id);
  // The question runs this only while this controller is alive.
  askToDelete(QStringLiteral("Are you sure to delete this ") + activity.name + QStringLiteral("?"),
              [this, id] { return deleteActivity(id); });
}

QCoro::Task<> ActivityDetailsCon::deleteActivity(QString activityId) {
  return deleteRecord(msl_requests::activityDelete(activityId));
}
