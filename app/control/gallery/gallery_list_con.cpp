#include "control/gallery/gallery_list_con.h"

#include "app_host.h"
#include "control/crud/crud.h"

#include "platform/tasks/release_in_background.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcGalleryList, "velmora.gallery.list")

namespace {
// The rows of a "success" reply; none for any other reply, or for one whose rows are not objects.
// Read on a worker.
QList<QJsonObject> rowsOf(const QJsonObject& reply) {
  if (!crud_detail::isSuccess(reply)) return {};
  const QJsonValue data = reply.value(QStringLiteral("data"));
  QList<QJsonObject> rows;
  for (const QJsonValue& row : data.toArray()) {
    if (!row.isObject()) return {};
    rows.append(row.toObject());
  }
  return rows;
}
}  // namespace

GalleryListCon::GalleryListCon(AppHost& host, QObject* parent) : platform::Controller(parent), m_host(host) {}

// A long list of rows is freed on a worker when the page goes.
GalleryListCon::~GalleryListCon() { platform::releaseInBackground(std::move(rows)); }

QCoro::Task<> GalleryListCon::loadRows(ApiRequest request) {
  return load(QPointer<GalleryListCon>(this), std::move(request));
}

QCoro::Task<> GalleryListCon::load(QPointer<GalleryListCon> self, ApiRequest request) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->loading = true;
  self->update();
  std::optional<QList<QJsonObject>> reply;
  try {
    reply = co_await CrudUpdate(*host).postData(request, &rowsOf);
  } catch (const std::exception& error) {
    // Told already ("No Internet" or the snackbar); the waiting indicator stays.
    qCInfo(lcGalleryList) << "a gallery list did not load:" << error.what();
    co_return;
  }
  if (!self) co_return;
  if (reply) self->rows.append(std::move(*reply));
  self->loading = false;
  self->update();
}
