/*
 * Searches the cached product names, loading them first when the cache is empty. The box is
 * claimed for the current session before anything is read from it, and the names come from the
 * box, not from the loader's result.
 */
#include "model/function/product_names.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "model/function/lookup_caches.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"

#include <QPointer>

QCoro::Task<QStringList> cachedProductNames(AppHost& hostRef, QString query) {
  const QPointer<AppHost> host(&hostRef);
  MyService* service = host->registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  const QPointer<platform::Box> box = store ? store->openBox(QStringLiteral("item")) : nullptr;
  QStringList names;
  // Another session's products are never offered: the cache is emptied and refilled first.
  if (!box || !claimLookupCache(*host, *box)) co_return names;
  // A refused reply leaves the box empty without throwing, and the result is then an empty list.
  if (box->isEmpty()) co_await getProductList(*host);
  // The load suspends, and the box may be destroyed meanwhile; the QPointer then reads null.
  if (!box) co_return names;
  box->forEach([&](const platform::BoxKey&, const QVariant& value) {
    const QString name = value.toString();
    if (containsIgnoringCase(name, query)) names << name;
  });
  co_return names;
}
