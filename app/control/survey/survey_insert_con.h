#pragma once

#include "control/survey/doctor_form_con.h"
#include "control/survey/survey_data.h"
#include "model/class/statusrequest.h"

#include <optional>

// "/surveyinsertview": the form on which any user adds a doctor. It closes with "done" once the
// backend has the doctor; the success dialog shows over the page below and the doctor's zone is
// told.
//
// Adding (addSurvey):
//   the form is invalid             "You have forgotten some requirements."; the form stays
//   the backend cannot be reached   "No Internet"; the form stays, the button shows its failure
//   the request fails otherwise     "There is an error, please try again"; the same
//   the reply's "status" is another "You have forgotten some requirements."; the same
//   success                         the page closes with "done", "The information has been
//                                   updated", then the zone's notification
class SurveyInsertCon : public DoctorFormCon {
  Q_OBJECT
 public:
  explicit SurveyInsertCon(AppHost& host, QObject* parent = nullptr);

  SurveyInsertData surveyInsertData;
  std::optional<StatusRequest> statusRequest;  // of the latest post

  void onInit() override;
  // The regions of the user's zone.
  QCoro::Task<> getData();
  QCoro::Task<> addSurvey();

 private:
  static QCoro::Task<> add(QPointer<SurveyInsertCon> self);
};
