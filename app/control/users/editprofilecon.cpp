/*
 * Takes the signed-in user's profile edits from the opening arguments to the server and then into
 * the session. onInit() fills the fields from the arguments, choosePhoto() may add a picked file,
 * and send() validates, copies the fields with edit() and posts them in one of two ways, depending
 * on pickedImage. The public calls hand a QPointer to static coroutines, since the controller may
 * be destroyed while they wait; what is needed after the request is held in the coroutine itself.
 */
#include "control/users/editprofilecon.h"

#include "app_host.h"
#include "control/auth/photo_pick.h"
#include "control/crud/reply_reading.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"
#include "model/design/dialog_without_btn.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

namespace {
const QString kZoneSeparator = QStringLiteral(", ");

// A value the page was opened with, as the field takes it: a text as it is, nothing otherwise.
QString argumentText(const QVariantMap& arguments, const QString& key) {
  // A missing key gives an invalid QVariant and a JSON null a non-string one, so in both cases the
  // field starts empty.
  const QVariant value = arguments.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Throws on every call, so the dialog has to come first; the exception is what tells the awaiting
// caller that the attempt failed.
void refuse(AppHost& host) {
  dialogWithoutBtn(host, QStringLiteral("Attention !!"),
                   QStringLiteral("There is an error, please try again"), DialogKind::error);
  throw AppException(QStringLiteral("the profile edit was refused"));
}
}  // namespace

EditProfileCon::EditProfileCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      formKey(this),
      username(this),
      birth(this),
      hiring(this),
      zone(this),
      adress(this),
      phone(this),
      email(this),
      m_host(host),
      m_arguments(arguments.toMap()),
      m_editData(host) {}

void EditProfileCon::onInit() {
  username.setText(argumentText(m_arguments, QStringLiteral("name")));
  birth.setText(argumentText(m_arguments, QStringLiteral("birth")));
  hiring.setText(argumentText(m_arguments, QStringLiteral("hiring")));
  zone.setText(argumentText(m_arguments, QStringLiteral("zone")));
  adress.setText(argumentText(m_arguments, QStringLiteral("users_adress")));
  phone.setText(argumentText(m_arguments, QStringLiteral("phone")));
  email.setText(argumentText(m_arguments, QStringLiteral("email")));
}

void EditProfileCon::setZones(const QStringList& zones) { zone.setText(zones.join(kZoneSeparator)); }

// Reverses setZones(): "A, B" gives A and B. Splitting an empty string would give a list with one
// empty entry, hence the separate case.
QStringList EditProfileCon::chosenZones() const {
  return zone.text().isEmpty() ? QStringList() : zone.text().split(kZoneSeparator);
}

QCoro::Task<> EditProfileCon::uploadFuc() { return choosePhoto(Self(this)); }

QCoro::Task<> EditProfileCon::choosePhoto(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<PickedFile> file = co_await photo_pick::pickPhoto(*host, FilePickOptions{});
  // Without a file pickedImage stays as it was, so a photo picked earlier is still the one sent.
  if (!self || !file) co_return;
  self->pickedImage = *file;
  self->update();
}

users_requests::ProfileEdit EditProfileCon::edit() const {
  users_requests::ProfileEdit edit;
  edit.username = username.text();
  edit.birth = birth.text();
  edit.hiring = hiring.text();
  edit.zone = zone.text();
  edit.adress = adress.text();
  edit.phone = phone.text();
  edit.email = email.text();
  // Whatever the page was opened with: "null" when the profile has no photo.
  edit.imagename = textForm(m_arguments.value(QStringLiteral("image")));
  // The id comes from the session, not from the "id" among the opening arguments.
  edit.id = Session(m_host).id().textForm();
  return edit;
}

QCoro::Task<> EditProfileCon::updateProfile() { return send(Self(this)); }

QCoro::Task<> EditProfileCon::send(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // An invalid form ends the coroutine normally after the warning; a refusal further down ends it
  // with an exception.
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("You have forgotten some requirements."), QString(),
                     DialogKind::warning);
    co_return;
  }
  // A copy taken before the request: text typed while it runs changes neither what is sent nor
  // what the session saves afterwards.
  const users_requests::ProfileEdit edit = self->edit();
  bool accepted = false;
  if (!self->pickedImage) {
    const RequestResult<QJsonObject> result = co_await self->m_editData.updateData(edit);
    AppHost::alive(host);
    accepted = !result.isFailure() && crud_detail::isSuccess(result.value());
  } else {
    const ApiRequest request = users_requests::profileEdit(edit);
    const PickedFile photo = *self->pickedImage;
    const std::optional<QJsonValue> reply =
        co_await CrudUpdate(*host).uploadImage(host->api(request.path), request.fields, photo);
    AppHost::alive(host);
    accepted = reply && reply->isObject() && crud_detail::isSuccess(reply->toObject());
  }
  if (!accepted) {
    refuse(*host);
    co_return;
  }
  // What the next doctor cache load and the home page's greeting read.
  Session session(*host);
  platform::spawn("saving the edited name", session.setUsername(edit.username));
  platform::spawn("saving the edited zones", session.setZone(edit.zone));
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"));
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The information has been updated"),
                   DialogKind::success);
}
