#pragma once

#include "control/survey/doctor_form_con.h"

#include <QVariant>

// "/surveyedit": the form on which a user corrects a doctor. The full form (from the doctor grids)
// shows the ten fields; the short form (from the daily report, {"isEdit": true}) only the six that
// the doctor cache holds too. Arguments, all texts: "id", "name", "clas", "speciality",
// "pharmacy", "region", "zone", and for the full form "day", "off", "prescribed", "notes"; an
// absent one reads as "".
//
// Updating (updatSurvey):
//   the form is invalid             "Attention !!" / "You have forgotten some requirements."
//   the backend cannot be reached   "No Internet"; the form stays, the button shows its failure
//   the update fails otherwise      "There is an error, please try again" (a "status" other than
//                                   "success" included); the same
//   success                         the page closes with "done", the cached doctor is patched in
//                                   place, "Success" / "The information has been updated", then
//                                   the zone's notification
class SurveyEditCon : public DoctorFormCon {
  Q_OBJECT
 public:
  SurveyEditCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  QString userZone;
  bool isEdit = false;  // the short form

  void onInit() override;
  // The regions of the user's zone, whatever the doctor's.
  QCoro::Task<> getRegionList();
  QCoro::Task<> updatSurvey();
  // Writes the doctor's six cached texts into its record of "MyBox", in place. A doctor the cache
  // does not hold, or a box that fails, shows "There are with server please try again later"; the
  // backend's update stands. Runs on the host alone: the form may have gone.
  static void updateSurveyInBox(AppHost& host, const QString& id, const survey_requests::DoctorForm& doctor);

 private:
  static QCoro::Task<> send(QPointer<SurveyEditCon> self);
  QVariantMap m_arguments;
};
