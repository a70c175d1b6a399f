/*
 * Answers searches through cachedProductNames and reloads through LookupPicker::reloadWith;
 * refillProducts wraps getProductList in the plain task function that reloadWith is handed.
 */
#include "control/msl/product_picker.h"

#include "model/function/lookup_caches.h"
#include "model/function/product_names.h"

namespace {
QCoro::Task<> refillProducts(AppHost& host) { co_await getProductList(host); }
}  // namespace

ProductPicker::ProductPicker(AppHost& host, QObject* parent) : LookupPicker(host, parent) {}

QCoro::Task<QStringList> ProductPicker::loadItemsFromBox(QString query) {
  return cachedProductNames(host(), std::move(query));
}

QCoro::Task<> ProductPicker::fetchItemsAndStoreBox() { return reloadWith(&refillProducts); }
