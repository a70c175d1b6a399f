/*
 * Searches the firm's cached users by name. A search first claims the cache for the session, then
 * looks for the list, fetches it at most once and filters what the box holds, so the fetch hands
 * over its result through the box alone.
 */
#include "control/msl/user_picker.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "model/class/app_exception.h"
#include "model/function/lookup_caches.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"

namespace {
const QString kUserList = QStringLiteral("userList");

platform::Box* userBox(AppHost& host) {
  MyService* service = host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) throw AppException(QStringLiteral("the box store is not open"));
  return store->openBox(QStringLiteral("userBox"));
}
}  // namespace

UserPicker::UserPicker(AppHost& host, QObject* parent) : LookupPicker(host, parent) {}

QCoro::Task<QVariantList> UserPicker::getUserData(QString query) {
  return users(QPointer<AppHost>(&host()), std::move(query));
}

QCoro::Task<QVariantList> UserPicker::users(QPointer<AppHost> host, QString query) {
  // A guarded pointer, because the box may be destroyed while the fetch is awaited; it is tested
  // again afterwards.
  const QPointer<platform::Box> box = userBox(AppHost::alive(host));
  // Another session's users are never offered: the cache is emptied and refilled first.
  if (!claimLookupCache(*host, *box)) throw AppException(QStringLiteral("the user list cannot be read"));
  // The key's presence counts, not the list's length: a stored empty list gives no matches and
  // causes no fetch.
  if (!box->containsKey(kUserList)) {
    co_await fetchUserAndStoreInBox(*host);
    AppHost::alive(host);
  }
  if (!box || !box->containsKey(kUserList)) throw AppException(QStringLiteral("there is no user list"));
  QVariantList matches;
  for (const QVariant& entry : box->get(kUserList).toList()) {
    const QVariantMap user = entry.toMap();
    if (nameContainsFilter(user, query)) matches.append(user);
  }
  co_return matches;
}

QCoro::Task<> UserPicker::updateUserList() { return reloadWith(&fetchUserAndStoreInBox); }
