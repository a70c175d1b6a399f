/*
 * Changes a stored product, reusing the texts, pickers and form check of the insert form. The
 * route arguments fill the form at the start and are kept, because the id and the stored file
 * names are needed again when the change is sent. The picks present at that moment decide between
 * a plain form post and one of three uploads. Whatever the way, the outcome is brought to one
 * reply, which decides between going home and keeping the form.
 */
#include "control/gallery/gallery_update_con.h"

#include "app_host.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/timezone.h"

#include "platform/state/router.h"

GalleryUpdateCon::GalleryUpdateCon(AppHost& host, QVariant arguments, QObject* parent)
    : GalleryInsertCon(host, parent), m_arguments(arguments.toMap()) {}

// Takes the place of the base hook, which would empty the four texts. A missing argument leaves
// its text empty.
void GalleryUpdateCon::onInit() {
  name.setText(m_arguments.value(QStringLiteral("name")).toString());
  sci.setText(m_arguments.value(QStringLiteral("sci")).toString());
  category.setText(m_arguments.value(QStringLiteral("category")).toString());
  description.setText(m_arguments.value(QStringLiteral("description")).toString());
}

// The case of both picks has to come first, as the later tests look at one pick alone. With a
// document and no picture the first two tests fail and the result is fileOnly.
GalleryUpdateCon::Route GalleryUpdateCon::route() const {
  if (file && image) return Route::fileAndImage;
  if (image) return Route::imageOnly;
  if (file) return Route::fileOnly;
  return Route::fieldsOnly;
}

QCoro::Task<> GalleryUpdateCon::insertFunctionCondition() { return send(QPointer<GalleryUpdateCon>(this)); }

QCoro::Task<> GalleryUpdateCon::send(QPointer<GalleryUpdateCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const QString date = co_await timeNowForAction(*host);
  if (!self) co_return;
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("I think you forget some requirment"), QString(),
                     DialogKind::warning);
    co_return;
  }
  // This reference points into the controller, so it is used only up to the next wait; the request
  // built from it holds its own strings.
  const QVariantMap& arguments = self->m_arguments;
  const ApiRequest request =
      gallery_requests::update(arguments.value(QStringLiteral("id")).toString(), self->texts(date),
                               arguments.value(QStringLiteral("image")).toString(),
                               arguments.value(QStringLiteral("file")).toString());
  // The route and the picks are fixed together before the wait, so a later pick cannot make them
  // disagree. A missing pick becomes an empty PickedFile, which the chosen route does not send.
  const Route route = self->route();
  const PickedFile document = self->file.value_or(PickedFile());
  const PickedFile picture = self->image.value_or(PickedFile());
  std::optional<QJsonObject> reply;
  if (route == Route::fieldsOnly) {
    reply = co_await CrudUpdate(*host).postData(request);
  } else {
    // Only the upload of both files is given the request's path; the single-file uploads take the
    // fields and the one file.
    std::optional<QJsonValue> uploaded;
    if (route == Route::fileAndImage)
      uploaded =
          co_await CrudUpdate(*host).uploadFile(host->api(request.path), request.fields, document, picture);
    else if (route == Route::imageOnly)
      uploaded = co_await CrudUpdate(*host).uploadImageOnly(request.fields, picture);
    else
      uploaded = co_await CrudUpdate(*host).uploadFileOnly(request.fields, document);
    // A reply that is not an object leaves reply empty and so counts as not stored.
    if (uploaded && uploaded->isObject()) reply = uploaded->toObject();
  }
  if (!host) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) {
    // Not stored: the form stays as it was filled in.
    if (self) self->update();
    co_return;
  }
  // Going home can release this controller, so from here on only the host is used.
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"));
  dialogWithoutBtn(*host, QStringLiteral("The file has been updating"), QString(), DialogKind::success);
}
