/*
 * Takes a new product from form to backend: four texts, a document and a picture go out in one
 * upload. The public methods hand a guarded pointer to static coroutines, because the page and its
 * controller can go while a picker or a request is open. The two pickers fill file and image, and
 * insert reads them only after the form has passed its check. From the upload on, insert works
 * with local copies and the host, so it can still go home, notify the tenant and show the result
 * without the controller.
 */
#include "control/gallery/gallery_insert_con.h"

#include "app_host.h"
#include "control/auth/photo_pick.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/file_picking.h"
#include "model/function/send_notification_class.h"
#include "model/function/timezone.h"

#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGalleryForm, "velmora.gallery.form")

namespace {
// Any file may be chosen; its name decides afterwards whether it is taken.
FilePickOptions anyFile() { return FilePickOptions{}; }

// The list is split at the commas alone, so a space after a comma would become part of the
// extension.
PickCheck documentCheck() {
  PickCheck check;
  check.extensions = QStringLiteral("pdf,ppt,pptx").split(QLatin1Char(','));
  check.extensionTitle = QStringLiteral("Invalid file Extension");
  check.extensionText = QStringLiteral("The file should have a .pdf, .ppt or .pptx extension.");
  return check;
}
}  // namespace

// The registry is reached through the parameter: m_host is declared after service and is not bound
// yet when service is initialised.
GalleryInsertCon::GalleryInsertCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      name(this),
      sci(this),
      category(this),
      description(this),
      formKey(this),
      service(host.registry().find<MyService>()),
      m_host(host) {}

void GalleryInsertCon::onInit() {
  for (TextController* text : {&name, &sci, &category, &description}) text->setText(QString());
}

void GalleryInsertCon::dropPicks() {
  file.reset();
  image.reset();
  update();
}

// The values follow the member order of ProductTexts. All six are strings, so a swapped pair would
// compile and send a text under the wrong field.
gallery_requests::ProductTexts GalleryInsertCon::texts(const QString& date) const {
  return {name.text(), sci.text(), category.text(), description.text(), Session(m_host).username().textForm(),
          date};
}

QCoro::Task<> GalleryInsertCon::uploadFuc() { return pickDocument(Self(this)); }

QCoro::Task<> GalleryInsertCon::pickDocument(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<PickedFile> picked = co_await pickCheckedFile(*host, anyFile(), documentCheck());
  if (!self) co_return;
  // An empty result leaves the earlier document in place.
  if (picked) self->file = *picked;
  self->update();
}

QCoro::Task<> GalleryInsertCon::uploadImage() { return pickPicture(Self(this)); }

QCoro::Task<> GalleryInsertCon::pickPicture(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<PickedFile> picked = co_await photo_pick::pickPhoto(*host, anyFile());
  if (!self) co_return;
  if (picked) self->image = *picked;
  self->update();
}

QCoro::Task<> GalleryInsertCon::insertFunction() { return insert(Self(this)); }

QCoro::Task<> GalleryInsertCon::insert(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The time is awaited before the checks, so the form and the picks are judged, and the texts
  // read, as they stand after the wait.
  const QString date = co_await timeNowForAction(*host);
  if (!self) co_return;
  if (!self->formKey.validate()) {
    self->dropPicks();
    dialogWithoutBtn(*host, QStringLiteral("I think you forget some requirment"), QString(),
                     DialogKind::warning);
    co_return;
  }
  if (!self->file || !self->image) {
    // Both picks go even when only one was missing, so the user has to choose the two again.
    self->dropPicks();
    dialogWithoutBtn(*host, QStringLiteral("Please file and image is required"), QString(),
                     DialogKind::warning);
    co_return;
  }
  const ApiRequest request = gallery_requests::insert(self->texts(date));
  // What the later steps need is copied out of the controller here, since it may be gone once the
  // upload returns. With the name "Valve" and the category "Pumps", content reads "The Valve has
  // been added in Pumps section".
  const PickedFile document = *self->file;
  const PickedFile picture = *self->image;
  MyService* service = self->service;
  const QString content = QStringLiteral("The ") + self->name.text() + QStringLiteral(" has been added in ") +
                          self->category.text() + QStringLiteral(" section");
  const std::optional<QJsonValue> reply =
      co_await CrudUpdate(*host).uploadFile(host->api(request.path), request.fields, document, picture);
  if (!host) co_return;
  // No reply, a reply that is not an object and one without success all count as not stored; the
  // order matters, as each test relies on the one before.
  if (!reply || !reply->isObject() || !crud_detail::isSuccess(reply->toObject())) {
    // Not stored: the form stays as it was filled in.
    if (self) self->update();
    co_return;
  }
  // Leaving releases this page and its controller.
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"));
  try {
    SendNotificationService notifier(*host);
    co_await notifier.sendForCompany(QStringLiteral("New Product"),
                                     QStringLiteral("New product has been added to the gallery"), service,
                                     content);
  } catch (const std::exception& error) {
    // The product is stored whatever the notification does; the service has shown its failure.
    qCInfo(lcGalleryForm) << "the tenant was not told of a new gallery product:" << error.what();
  }
  // The host is tested again because the notification was another wait. This dialog comes up after
  // that wait has ended, also when it ended in the exception logged above.
  if (host)
    dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The file has been added"),
                     DialogKind::success);
}
