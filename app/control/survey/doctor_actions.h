#pragma once

#include "control/survey/survey_requests.h"
#include "model/class/survey_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class AppHost;

// What the doctor pages share once a request of theirs has been answered.

// Deletes the doctor with `id` (its survey id as text). Success shows "Success" / "The selection has
// been deleted" and completes with true. An unreachable backend shows "No Internet"; any other
// failure (an HTTP error, a reply that is not JSON, a "status" other than "success") shows "There is
// an error, please try again"; both complete with false.
QCoro::Task<bool> deleteSurvey(QPointer<AppHost> host, QString id);

// What the full update form is opened with for `doctor`: "id" (its digits), "name", "clas",
// "speciality", "pharmacy", "region", "zone", "day", "off", "prescribed", "notes", each a text ("" for
// a field the doctor lacks).
QVariantMap doctorEditArguments(const SurveyModel& doctor);
// What the doctor's visit analysis is opened with: "drid" (its digits) and "name".
QVariantMap doctorAnalysisArguments(const SurveyModel& doctor);

// The notice of a doctor added to or updated in a zone, taken from the form before it closes.
struct DoctorZoneNotice {
  QString title;
  QString body;     // the action's words followed by the user's name
  QString zone;     // the doctor's zone, whose users are told
  QString content;  // the doctor, the zone and the region in a sentence
};
// For a doctor added: "New Doctor Added" / "New Doctor Added to Survey by " + user.
DoctorZoneNotice addedDoctorNotice(const QString& userName, const survey_requests::DoctorForm& doctor);
// For a doctor updated: "Update Doctor information" / "Update Doctor information by " + user.
DoctorZoneNotice updatedDoctorNotice(const QString& userName, const survey_requests::DoctorForm& doctor);
// Sends the notice to its zone; its failure is told by the request layer and goes no further.
QCoro::Task<> notifyDoctorZone(QPointer<AppHost> host, DoctorZoneNotice notice);

// "There is an error, please try again" for a failed request, "No Internet" for an unreachable
// backend (`offline`).
void tellRequestFailed(AppHost& host, bool offline);
