/*
 * Handles what surrounds a change to a surveyed doctor: deleting one and telling the user the
 * outcome, preparing the arguments of the pages opened for one, and notifying the zone. A notice
 * takes two steps: addedDoctorNotice or updatedDoctorNotice copies what is needed out of the form,
 * and notifyDoctorZone sends that copy, so the form may close in between. The coroutines hold the
 * host through a QPointer, as it may go before they finish.
 */
#include "control/survey/doctor_actions.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/survey/survey_data.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/noinernet.h"
#include "model/function/send_notification_class.h"
#include "model/function/snackexception.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDoctorActions, "velmora.survey")

namespace {
// The sentence that tells the zone's users which doctor changed, and where.
QString whereText(const survey_requests::DoctorForm& doctor, const char* verb) {
  // The verb brings its own spaces on both sides. With " has been added to the ", doctor "A", zone
  // "North" and region "Delta" the text begins "A has been added to the North zone in Delta
  // region."
  return doctor.drname + QLatin1String(verb) + doctor.zone + QStringLiteral(" zone in ") + doctor.region +
         QStringLiteral(" region. For more details, please visit the doctor location within the zone");
}
}  // namespace

QVariantMap doctorEditArguments(const SurveyModel& doctor) {
  const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
  return {{QStringLiteral("id"), doctor.idText()},
          {QStringLiteral("name"), text(doctor.surveyName)},
          {QStringLiteral("clas"), text(doctor.surveyClass)},
          {QStringLiteral("speciality"), text(doctor.surveySpeciality)},
          {QStringLiteral("pharmacy"), text(doctor.surveyPharmacy)},
          {QStringLiteral("region"), text(doctor.surveyRegion)},
          {QStringLiteral("zone"), text(doctor.surveyZone)},
          {QStringLiteral("day"), text(doctor.surveyDay)},
          {QStringLiteral("off"), text(doctor.surveyOff)},
          {QStringLiteral("prescribed"), text(doctor.surveyPrescribed)},
          {QStringLiteral("notes"), text(doctor.surveyNotes)}};
}

QVariantMap doctorAnalysisArguments(const SurveyModel& doctor) {
  // A missing name goes as the word "null" here, whereas doctorEditArguments sends an empty text.
  return {{QStringLiteral("drid"), doctor.idText()},
          {QStringLiteral("name"), doctor.surveyName.value_or(QStringLiteral("null"))}};
}

void tellRequestFailed(AppHost& host, bool offline) {
  if (offline)
    noInernet(host);
  else
    snackException(host, QStringLiteral("There is an error, please try again"));
}

QCoro::Task<bool> deleteSurvey(QPointer<AppHost> host, QString id) {
  Crud* crud = host ? registeredCrud(*host) : nullptr;
  // Without a host or a registered Crud nothing is sent and no message is shown.
  if (!crud) co_return false;
  const RequestResult<QJsonObject> result = co_await crud->postData(survey_requests::deleteDoctor(id));
  // With the host gone there is nowhere to show a dialog; false then does not tell whether the
  // doctor was deleted.
  if (!host) co_return false;
  if (result.isFailure() || !crud_detail::isSuccess(result.value())) {
    // failure() is read only behind isFailure(), because a refusal arrives as a value: it counts
    // as online and gets the general message.
    tellRequestFailed(*host, result.isFailure() && result.failure() == StatusRequest::serverfailure);
    co_return false;
  }
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The selection has been deleted"),
                   DialogKind::success);
  co_return true;
}

DoctorZoneNotice addedDoctorNotice(const QString& userName, const survey_requests::DoctorForm& doctor) {
  return {QStringLiteral("New Doctor Added"), QStringLiteral("New Doctor Added to Survey by ") + userName,
          doctor.zone, whereText(doctor, " has been added to the ")};
}

DoctorZoneNotice updatedDoctorNotice(const QString& userName, const survey_requests::DoctorForm& doctor) {
  return {QStringLiteral("Update Doctor information"),
          QStringLiteral("Update Doctor information by ") + userName, doctor.zone,
          whereText(doctor, " has been updated in the ")};
}

QCoro::Task<> notifyDoctorZone(QPointer<AppHost> host, DoctorZoneNotice notice) {
  if (!host) co_return;
  try {
    // Lives in the coroutine's frame, so it lasts until the sending has ended.
    SendNotificationService service(*host);
    MyService* myService = host->registry().find<MyService>();
    co_await service.sendForZone(notice.title, notice.body, myService, notice.zone, notice.content);
  } catch (const std::exception& error) {
    // The request layer has told the user; the doctor's change stands.
    qCInfo(lcDoctorActions) << "the zone was not notified:" << error.what();
  }
}
