/*
 * Loads one category's products and carries out what a card offers for a row. Rows are read by key
 * and turned into plain strings before they go into route arguments or a request. Opening a
 * document and deleting a product run as static coroutines that hold only the host, so neither
 * depends on this controller staying alive. Deleting runs from the question through the move to
 * "/home" to the request, in that order.
 */
#include "control/gallery/gallery_item_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/gallery/gallery_requests.h"
#include "model/class/json_text.h"
#include "model/design/dialog_with_btn.h"
#include "model/function/app_files.h"
#include "model/function/page_actions.h"
#include "model/function/snackexception.h"

#include "platform/net/http_gateway.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcGalleryItem, "velmora.gallery.item")

namespace {
QString text(const QJsonObject& row, const char* key) { return textForm(row.value(QLatin1String(key))); }
}  // namespace

// Arguments that are no map, or lack the key, give an empty category, and the list is then
// requested with that empty text.
GalleryItemCon::GalleryItemCon(AppHost& host, QVariant arguments, QObject* parent)
    : GalleryListCon(host, parent),
      m_category(arguments.toMap().value(QStringLiteral("categories")).toString()) {}

// The hook cannot wait itself, so the load is spawned and the page shows before the rows are
// there.
void GalleryItemCon::onInit() { platform::spawn("loading a gallery category", getDataItem()); }

QCoro::Task<> GalleryItemCon::getDataItem() { return loadRows(gallery_requests::items(m_category)); }

// Pictures and documents share the one "gallery" folder, so the file name alone tells them apart.
QUrl GalleryItemCon::uploadedFile(const QString& fileName) const {
  return m_host.gateway().uploadedFile(QStringLiteral("gallery"), fileName);
}

// The keys set here are the ones the update form reads, so a renamed key must change on both
// sides. The stored image and file names go along because the update request sends them back.
void GalleryItemCon::openUpdate(const QJsonObject& row) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("id"), text(row, "gallery_id"));
  arguments.insert(QStringLiteral("name"), text(row, "gallery_name"));
  arguments.insert(QStringLiteral("sci"), text(row, "gallery_sci"));
  arguments.insert(QStringLiteral("category"), text(row, "gallery_categories"));
  arguments.insert(QStringLiteral("description"), text(row, "gallery_description"));
  arguments.insert(QStringLiteral("image"), text(row, "gallery_image"));
  arguments.insert(QStringLiteral("file"), text(row, "gallery_file"));
  if (platform::Router* router = m_host.router())
    platform::spawn("opening a gallery product's form",
                    router->toNamed(QStringLiteral("/galleryupdate"), QVariant(arguments)));
}

QCoro::Task<> GalleryItemCon::openFile(QUrl url) { return open(QPointer<AppHost>(&m_host), std::move(url)); }

QCoro::Task<> GalleryItemCon::open(QPointer<AppHost> host, QUrl url) {
  if (!host) co_return;
  const bool opened = co_await openAddressWithDesktop(*host, url);
  // The wait may outlast the host, so it is tested again before the message.
  if (!opened && host) snackException(*host, QStringLiteral("No Internet"));
}

// The three texts are copied out of the row before the question shows: the answer comes later,
// when the row and this controller may no longer exist.
void GalleryItemCon::askDelete(const QJsonObject& row) {
  const QString id = text(row, "gallery_id");
  const QString file = text(row, "gallery_file");
  const QString image = text(row, "gallery_image");
  const QPointer<AppHost> host(&m_host);
  const auto yes = [host, id, file, image] {
    if (!host) return;
    // The list goes with its page, and this controller with it: the deletion runs on its own.
    QVariantMap arguments;
    // These arguments go to the home page; the deletion below takes its own copies and does not
    // read them.
    arguments.insert(QStringLiteral("id"), id);
    arguments.insert(QStringLiteral("file"), file);
    arguments.insert(QStringLiteral("image"), image);
    if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/home"), arguments);
    platform::spawn("deleting a gallery product", deleteFunction(*host, id, file, image));
  };
  const auto no = [host] {
    if (host) closeAllSnackbarsAction(*host);
  };
  dialogWithBtn(m_host, DialogKind::question, QStringLiteral("Are you sure to delete?"),
                QStringLiteral("Yes"), yes, QStringLiteral("No"), no);
}

// The strings come by value so that the coroutine owns them across its wait; references could
// outlive the answer handler that passed them.
QCoro::Task<> GalleryItemCon::deleteFunction(AppHost& hostRef, QString id, QString file, QString image) {
  const QPointer<AppHost> host(&hostRef);
  const ApiRequest request = gallery_requests::remove(id, file, image);
  try {
    co_await CrudUpdate(*host).functionWithDialog(request, QStringLiteral("The selection has been deleted"));
  } catch (const std::exception& error) {
    // Offline the request layer said so; a refusal ends with no message.
    qCInfo(lcGalleryItem) << "a gallery product was not deleted:" << error.what();
  }
}
