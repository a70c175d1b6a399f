/*
 * Collects the personal information and photo of a new account and uploads them together.
 * choosePhoto() fills pickedImage and send() consumes it, so a photo must have been picked before
 * anything is posted. Both are static coroutines that hold the controller through Self and test it
 * after waiting. On success the page is replaced by sign-in, because the account still has to be
 * activated.
 */
#include "control/auth/updateinfocon.h"

#include "app_host.h"
#include "control/auth/auth_requests.h"
#include "control/auth/photo_pick.h"
#include "control/myservice/session.h"
#include "model/constant/applist.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/file_picking.h"
#include "model/function/timezone.h"

#include "platform/state/router.h"

namespace {
const QString kPosition = QStringLiteral("Medical Rep.");  // what a new account starts as

FilePickOptions photoPick() {
  FilePickOptions options;
  options.type = QStringLiteral("image");
  return options;
}
}  // namespace

UpdateInfoCon::UpdateInfoCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      username(this),
      birth(this),
      hiring(this),
      zone(this),
      adress(this),
      phone(this),
      formKey(this),
      m_host(host) {}

// The list opens with "Iraq" in Arabic, standing for the whole country, followed by the zones;
// addressChoices() offers the zones alone.
QStringList UpdateInfoCon::zoneChoices() {
  QStringList choices{QStringLiteral("العراق")};
  choices << AppList::zonesList();
  return choices;
}

QStringList UpdateInfoCon::addressChoices() { return AppList::zonesList(); }

// Choosing "A" and "B" stores "A, B", and send() posts that text unchanged; an empty choice clears
// the field.
void UpdateInfoCon::setZones(const QStringList& zones) { zone.setText(zones.join(QStringLiteral(", "))); }

void UpdateInfoCon::dropPhoto() {
  pickedImage.reset();
  update();
}

QCoro::Task<> UpdateInfoCon::uploadFuc() { return choosePhoto(Self(this)); }

QCoro::Task<> UpdateInfoCon::choosePhoto(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<PickedFile> file = co_await photo_pick::pickPhoto(*host, photoPick());
  // A cancelled or refused pick changes nothing, so a photo chosen earlier stays in place.
  if (!self || !file) co_return;
  self->pickedImage = *file;
  self->update();
}

QCoro::Task<> UpdateInfoCon::signUpFunction() { return send(Self(this)); }

QCoro::Task<> UpdateInfoCon::send(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // A form that fails validation also loses its photo, so the user has to pick one again after
  // correcting the fields.
  if (!self->formKey.validate()) {
    self->dropPhoto();
    dialogWithoutBtn(*host, QStringLiteral("I think you forget some requirment"), QString(),
                     DialogKind::warning);
    co_return;
  }
  // Checked before the time query, so a missing photo costs no request; the typed fields are kept.
  if (!self->pickedImage) {
    dialogWithoutBtn(*host, QStringLiteral("Please choose the personal image"), QString(),
                     DialogKind::warning);
    co_return;
  }
  const QString creation = co_await timeNowForAction(*host);
  if (!self) co_return;
  auth_requests::PersonalInfo info;
  // The form has no id field: the id comes from the session, where the "Update" button of the
  // sign-in dialog stored it.
  info.id = Session(*host).id().textForm();
  info.username = self->username.text();
  info.birth = self->birth.text();
  info.hiring = self->hiring.text();
  info.position = kPosition;
  info.zone = self->zone.text();
  info.phone = self->phone.text();
  info.adress = self->adress.text();
  info.creation = creation;
  const ApiRequest request = auth_requests::updateInfo(info);
  // A copy local to the coroutine, so the upload does not depend on the controller, which may be
  // released while it runs.
  const PickedFile photo = *self->pickedImage;
  const std::optional<QJsonValue> reply =
      co_await CrudUpdate(*host).uploadImage(host->api(request.path), request.fields, photo);
  if (!reply) throw AppException(QStringLiteral("the personal information got no answer"));
  // The upload may have succeeded even if the page has closed, so only the host is required for
  // reporting the outcome.
  if (!host) co_return;
  // uploadImage() yields a JSON value of any kind, so it must be known to be an object before its
  // status is read; an array or a plain text counts as a refusal.
  if (reply->isObject() && crud_detail::isSuccess(reply->toObject())) {
    // Leaving releases this page and its controller; the dialog shows over the sign-in page.
    if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/SignIn"));
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("Your personal information in the Velmora database has been updated. "
                                    "Please contact your leader to review the information and activate "
                                    "your account."),
                     DialogKind::success);
    co_return;
  }
  // The page may have closed during the upload, so the photo is dropped only if the controller
  // remains; the warning needs just the host and is shown either way.
  if (self) self->dropPhoto();
  dialogWithoutBtn(*host, QStringLiteral("Phone number it's exists"), QString(), DialogKind::warning);
}
