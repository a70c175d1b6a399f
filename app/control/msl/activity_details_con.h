#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/activity_model.h"

// "/ActivityDetailsView": every MSL activity, whoever added it; loaded when the screen starts. Only
// an activity's author may edit or delete it, whatever their position.
class ActivityDetailsCon : public MslListCon {
  Q_OBJECT
 public:
  explicit ActivityDetailsCon(AppHost& host, QObject* parent = nullptr);

  void onInit() override;

  // Loads the list.
  QCoro::Task<> getData();
  QCoro::Task<> reload() override { return getData(); }

  // The records of the grid.
  QList<ActivityModel> activities() const { return platform::recordsOf<ActivityModel>(rows()); }

  // True when the signed-in user (the session's "id", as text) added `activity`.
  bool canEdit(const ActivityModel& activity) const;

  // Opens the empty form; the list reloads when it returns "done".
  QCoro::Task<> addActivity();
  // Opens the form on `activity` with the edit arguments; the list reloads when it returns "done".
  QCoro::Task<> editActivity(const ActivityModel& activity);
  // The edit arguments of `activity`: {"isEdit": true, "activityID", "date", "type", "name", "gove",
  // "location", "rtdHelper", "eventHelper"}, every value but the flag as text.
  static QVariantMap editArguments(const ActivityModel& activity);
  // Asks "Are you sure to delete this <name>?"; "Yes" deletes it.
  void confirmDelete(const ActivityModel& activity);
  // Deletes the activity with `activityId`; on success the list reloads before "The selection has
  // been deleted" shows.
  QCoro::Task<> deleteActivity(QString activityId);
};
