/*
 * Loads one product by the id in the route arguments and opens its picture full screen. Opening
 * the page starts the load, which moves the state from loading to success or fail and signals an
 * update at both ends. The work runs in a static coroutine with a guarded pointer, so a reply that
 * comes after the page has gone is dropped.
 */
#include "control/items/itemsdetailscon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/items/items_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcItemDetails, "velmora.items.details")

ItemsDetailsCon::ItemsDetailsCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      imageUrl({}, this),
      m_host(host),
      m_id(arguments.toMap().value(QStringLiteral("id")).toString()) {}

// A long list of rows is freed on a worker when the page goes.
ItemsDetailsCon::~ItemsDetailsCon() { platform::releaseInBackground(std::move(rows)); }

void ItemsDetailsCon::onInit() { platform::spawn("loading a product", getData()); }

QCoro::Task<> ItemsDetailsCon::getData() { return load(Self(this)); }

QCoro::Task<> ItemsDetailsCon::load(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  // Stays without a value when the request throws, which keeps a failure apart from a successful
  // reply with no rows.
  std::optional<QList<ItemsModel>> rows;
  try {
    rows = co_await CrudUpdate(*host).fetchDataWithModelAndList<ItemsModel>(
        items_requests::itemDetails(self->m_id), &ItemsModel::fromJson);
  } catch (const std::exception& error) {
    // The request layer has told the user what there is to tell; the page stays empty.
    qCInfo(lcItemDetails) << "the product did not load:" << error.what();
  }
  if (!self) co_return;
  self->rows = rows.value_or(QList<ItemsModel>());
  self->statusRequest = rows ? StatusRequest::success : StatusRequest::fail;
  self->update();
}

// The address is set before the route is opened, so the picture page finds it from the start.
void ItemsDetailsCon::openImage(const QString& url) {
  imageUrl.set(url);
  if (platform::Router* router = m_host.router())
    platform::spawn("opening the product's picture", router->toNamed(QStringLiteral("/BlankForImageItem")));
}
