#include "control/drug_store/cached_lists.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "model/class/app_exception.h"
#include "model/function/lookup_caches.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/boxstore/ordered_map.h"

#include <QPointer>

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
  platform::Box* box = store->openBox(boxName);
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
  QVariantList found;
  for (const QVariant& entry : box->get(platform::BoxKey(key)).toList()) {
    const QVariantMap map = cachedEntry(entry);
    if (nameContainsFilter(map, filter)) found << map;
  }
  co_return found;
}
