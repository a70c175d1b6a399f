/*
 * Loads the regions for the add form and posts a new doctor. add validates the form, copies its
 * texts and awaits the post; a failed or refused request throws after the user has been told, and
 * a success closes the page, shows the dialog and notifies the zone. After the await the host and
 * the controller are checked separately, because either may have gone.
 */
#include "control/survey/survey_insert_con.h"

#include "app_host.h"
#include "control/crud/reply_reading.h"
#include "control/myservice/session.h"
#include "control/survey/doctor_actions.h"
#include "model/class/app_exception.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

namespace {
// Shown both for a form that fails validation and for a reply that arrives without success.
const QString kForgotten = QStringLiteral("You have forgotten some requirements.");
}  // namespace

SurveyInsertCon::SurveyInsertCon(AppHost& host, QObject* parent)
    : DoctorFormCon(host, parent), surveyInsertData(registeredCrud(host)) {}

void SurveyInsertCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the regions of the add form", getData());
}

QCoro::Task<> SurveyInsertCon::getData() {
  // An absent session zone is requested as the text "null" here.
  return loadRegions(QPointer<DoctorFormCon>(this), Session(m_host).zone().textForm());
}

QCoro::Task<> SurveyInsertCon::addSurvey() { return add(QPointer<SurveyInsertCon>(this)); }

QCoro::Task<> SurveyInsertCon::add(QPointer<SurveyInsertCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, kForgotten, QString(), DialogKind::warning);
    self->update();
    co_return;
  }
  self->statusRequest = StatusRequest::loading;
  // Everything the closing steps need is taken now: the page, and this controller, go with them.
  const survey_requests::DoctorForm doctor = self->doctorForm();
  QCoro::Task<RequestResult<QJsonObject>> post = self->surveyInsertData.postData(doctor);
  const RequestResult<QJsonObject> result = co_await std::move(post);
  if (!host) co_return;
  if (result.isFailure()) {
    tellRequestFailed(*host, result.failure() == StatusRequest::serverfailure);
    // The message above needs the host alone; the status is kept just while the form still exists
    // to show it.
    if (self) {
      self->statusRequest = result.failure();
      self->update();
    }
    throw AppException(QStringLiteral("the doctor was not added"));
  }
  // Records that a reply arrived, not that the doctor was accepted: a refused doctor also leaves
  // success here and is caught by the next check.
  if (self) self->statusRequest = StatusRequest::success;
  if (!crud_detail::isSuccess(result.value())) {
    dialogWithoutBtn(*host, kForgotten, QString(), DialogKind::warning);
    if (self) self->update();
    // Fails the task, so a caller awaiting addSurvey does not take a refused doctor for an added
    // one.
    throw AppException(QStringLiteral("the backend refused the doctor"));
  }
  const DoctorZoneNotice notice = addedDoctorNotice(Session(*host).username().orEmpty(), doctor);
  // A form the user left meanwhile has closed already; another page must not be closed for it.
  if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
  dialogWithoutBtn(*host, QStringLiteral("The information has been updated"), QString(), DialogKind::success);
  platform::spawn("notifying the zone of a new doctor", notifyDoctorZone(host, notice));
  // Closing the page may have destroyed the controller, hence the second check.
  if (self) self->update();
}
