#include "control/drug_store/cached_lists.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "model/class/app_exception.h"
#include "model/function/lookup_caches.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/boxstore/ordered_map.h"
#include "platform/tasks/on_worker.h"

#include <QPointer>

#include <functional>

QVariantMap cachedEntry(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<platform::OrderedMap>()) {
    QVariantMap map;
    for (const auto& [key, item] : value.value<platform::OrderedMap>()) map.insert(key, item);
    return map;
  }
  return value.toMap();
}

QCoro::Task<QVariantList> searchCachedList(AppHost& hostRef, QString boxName, QString key, QString filter,
                                           bool pharmacies) {
  const QPointer<AppHost> host(&hostRef);
  MyService* service = host->registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) throw AppException(QStringLiteral("the local lists are not open"));
  // Read from its file on a worker: tens of thousands of stores are a wait on the disk and their
  // decoding.
  QPointer<platform::Box> box = store->openBoxInBackground(boxName);
  co_await box->loaded();
  AppHost::alive(host);
  if (!box) throw AppException(QStringLiteral("the local lists are not open"));
  // Another session's list is never offered: the cache is emptied and refilled first.
  if (!claimLookupCache(*host, *box)) throw AppException(QStringLiteral("the cached list cannot be read"));
  if (!box->containsKey(platform::BoxKey(key))) {
    if (pharmacies)
      co_await fetchPharmacyAndStoreInBox(*host);
    else
      co_await fetchDrugStoreAndStoreInBox(*host);
    AppHost::alive(host);
    box = host->registry().find<MyService>()->boxStore()->openBox(boxName);
  }
  if (!box->containsKey(platform::BoxKey(key)))
    throw AppException(QStringLiteral("there is no list to search"));
  // Searched on a worker, in a copy of the list (its entries are shared, not copied). The work is
  // named before it is awaited: GCC 12 ends a temporary made in the awaited expression too soon.
  std::function<QVariantList()> search = [entries = box->get(platform::BoxKey(key)).toList(), filter] {
    QVariantList found;
    for (const QVariant& entry : entries) {
      QVariantMap map = cachedEntry(entry);
      if (nameContainsFilter(map, filter)) found << map;
    }
    return found;
  };
  co_return co_await platform::onWorker<QVariantList>(std::move(search));
}
