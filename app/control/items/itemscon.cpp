#include "control/items/itemscon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/items/items_requests.h"

#include "platform/net/http_gateway.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcItems, "velmora.items")

QUrl productPictureUrl(AppHost& host, const QString& fileName) {
  return host.gateway().uploadedFile(QStringLiteral("products"), fileName);
}

ItemsCon::ItemsCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      searchInput(this),
      m_host(host),
      m_search(nameFieldContainsIgnoringCase, [this](QList<ItemsModel> shown) {
        platform::releaseInBackground(std::exchange(shownItems, std::move(shown)));
        update();
      }) {}

// The catalogue runs to a hundred thousand products and more: leaving the page, or a reload, frees
// them on a worker rather than in the turn that takes the user home.
ItemsCon::~ItemsCon() { platform::releaseInBackground(std::move(allItems), std::move(shownItems)); }

void ItemsCon::onInit() { platform::spawn("loading the catalogue", getData()); }

QCoro::Task<> ItemsCon::getData() { return load(Self(this)); }

QCoro::Task<> ItemsCon::load(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const bool reload = self->statusRequest == StatusRequest::success;
  if (!reload) {
    self->statusRequest = StatusRequest::loading;
    self->update();
  }
  std::optional<QList<ItemsModel>> rows;
  try {
    rows = co_await CrudUpdate(*host).fetchDataWithModelAndList<ItemsModel>(items_requests::items(),
                                                                            &ItemsModel::fromJson);
  } catch (const std::exception& error) {
    // The request layer has told the user what there is to tell.
    qCInfo(lcItems) << "the catalogue did not load:" << error.what();
  }
  if (!self) co_return;
  if (rows) {
    // A search under way went through the products this load replaces.
    self->m_search.drop();
    QList<ItemsModel> oldItems = std::exchange(self->allItems, std::move(*rows));
    platform::releaseInBackground(std::move(oldItems), std::exchange(self->shownItems, self->allItems));
    self->statusRequest = StatusRequest::success;
  } else if (!reload) {
    self->statusRequest = StatusRequest::fail;
  }
  // A failed reload keeps the lists as they were.
  self->update();
}

void ItemsCon::filterData(const QString& query) { m_search.filter(allItems, query); }
