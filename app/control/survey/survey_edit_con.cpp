/*
 * Fills the update form from the route's arguments, sends the corrected doctor and brings the
 * local cache into line. onInit sets the mode and the texts and starts the region request. send
 * validates, copies what it needs, posts, and on success closes the page before it patches the
 * cache, shows the dialog and notifies the zone. Since the controller can go at the await or at
 * the closing, the later steps use the host and local copies.
 */
#include "control/survey/survey_edit_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/doctor_cache_patch.h"
#include "control/survey/survey_data.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/lookup_caches.h"
#include "model/function/own_page.h"
#include "model/function/snackexception.h"

#include "platform/boxstore/box_store.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSurveyEdit, "velmora.survey.edit")

namespace {
// An absent key, a null value and a value with no conversion to text all read as an empty string.
QString argumentText(const QVariantMap& arguments, const char* key) {
  const QVariant value = arguments.value(QLatin1String(key));
  if (!value.isValid() || value.isNull() || !value.canConvert<QString>()) return QString();
  return value.toString();
}
}  // namespace

SurveyEditCon::SurveyEditCon(AppHost& host, QVariant arguments, QObject* parent)
    : DoctorFormCon(host, parent), m_arguments(arguments.toMap()) {}

void SurveyEditCon::onInit() {
  platform::Controller::onInit();
  userZone = Session(m_host).zone().orEmpty();
  // Has to be read before the texts: it decides below whether the last four are filled, and later
  // which request send builds.
  isEdit = m_arguments.value(QStringLiteral("isEdit")).toBool();
  drname.setText(argumentText(m_arguments, "name"));
  clas.setText(argumentText(m_arguments, "clas"));
  speciality.setText(argumentText(m_arguments, "speciality"));
  pharmacy.setText(argumentText(m_arguments, "pharmacy"));
  region.setText(argumentText(m_arguments, "region"));
  zone.setText(argumentText(m_arguments, "zone"));
  // In the short form these four fields stay empty, and send then uses updateCachedFields instead
  // of updateDoctor.
  if (!isEdit) {
    day.setText(argumentText(m_arguments, "day"));
    off.setText(argumentText(m_arguments, "off"));
    prescribed.setText(argumentText(m_arguments, "prescribed"));
    notes.setText(argumentText(m_arguments, "notes"));
  }
  // Comes after userZone is set, because getRegionList passes that member on at once.
  platform::spawn("loading the regions of the update form", getRegionList());
}

QCoro::Task<> SurveyEditCon::getRegionList() { return loadRegions(QPointer<DoctorFormCon>(this), userZone); }

QCoro::Task<> SurveyEditCon::updatSurvey() { return send(QPointer<SurveyEditCon>(this)); }

QCoro::Task<> SurveyEditCon::send(QPointer<SurveyEditCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("You have forgotten some requirements."), DialogKind::warning);
    self->update();
    co_return;
  }
  Crud* crud = registeredCrud(*host);
  if (!crud) co_return;
  // Everything the closing steps need is taken now: the page, and this controller, go with them.
  const QString id = argumentText(self->m_arguments, "id");
  const survey_requests::DoctorForm doctor = self->doctorForm();
  const ApiRequest request = self->isEdit ? survey_requests::updateCachedFields(id, doctor)
                                          : survey_requests::updateDoctor(id, doctor);
  const RequestResult<QJsonObject> result = co_await crud->postData(request);
  // Both the application's host and the form may have gone during the await. Without a host there
  // is nowhere to show a message, so the rest is skipped; a missing form alone does not stop the
  // closing steps.
  if (!host) co_return;
  // Two cases count as failure: a request that failed, and a reply that arrived but does not
  // report success. value() is read just when the first is ruled out.
  if (result.isFailure() || !crud_detail::isSuccess(result.value())) {
    tellRequestFailed(*host, result.isFailure() && result.failure() == StatusRequest::serverfailure);
    if (self) self->update();
    // Thrown after the user has been told, so that whoever awaits updatSurvey sees the failure;
    // the page stays open and the cache untouched.
    throw AppException(QStringLiteral("the doctor was not updated"));
  }
  const DoctorZoneNotice notice = updatedDoctorNotice(Session(*host).username().orEmpty(), doctor);
  // A form the user left meanwhile has closed already; another page must not be closed for it.
  if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
  updateSurveyInBox(*host, id, doctor);
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The information has been updated"),
                   DialogKind::success);
  // Runs on its own with copies of the host pointer and the notice, so the update does not wait
  // for it.
  platform::spawn("notifying the zone of an updated doctor", notifyDoctorZone(host, notice));
  // Checked again, since closing the page may have destroyed the controller.
  if (self) self->update();
}

void SurveyEditCon::updateSurveyInBox(AppHost& host, const QString& id,
                                      const survey_requests::DoctorForm& doctor) {
  // Stays false when the service, the store or the box is missing, when the cache is not claimed,
  // when the doctor is not found and when a step throws. These cases all end in the one message
  // below.
  bool patched = false;
  try {
    MyService* service = host.registry().find<MyService>();
    platform::BoxStore* store = service ? service->boxStore() : nullptr;
    platform::Box* box = store ? store->openBox(QStringLiteral("MyBox")) : nullptr;
    // A cache of another session is emptied first: it cannot hold this session's doctor.
    if (box && claimLookupCache(host, *box)) patched = patchCachedDoctor(*box, id, doctor);
  } catch (const std::exception& error) {
    qCWarning(lcSurveyEdit) << "the cached doctor was not patched:" << error.what();
  }
  if (!patched) snackException(host, QStringLiteral("There are with server please try again later"));
}
