/*
 * Holds the state of the invoice form: the item rows as parallel lists, the chosen pharmacy and
 * drug stores, and a name-to-price table. Changes to a row's inputs, to the percentage or to the
 * prices end in updateBounce, which computes the row's bounce and writes it into its field. Rows
 * are added and dropped in all the lists together, so an index below itemCount is good in each of
 * them. Work that waits runs in static coroutines holding a QPointer to the form, which is tested
 * again after the wait before the form is touched. storeInput turns the rows into the texts that
 * the upload sends.
 */
#include "control/drug_store/durg_store_form_con.h"

#include "app_host.h"
#include "control/drug_store/bounce.h"
#include "control/drug_store/cached_lists.h"
#include "control/drug_store/drug_store_requests.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"
#include "model/function/lookup_caches.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/boxstore/ordered_map.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInvoiceForm, "velmora.drugstore.form")

namespace {
const QString kInvoice = QStringLiteral("Invoice");

// A name that is not in the table gives nullopt rather than 0, so a missing price stays distinct
// from a price of zero.
std::optional<double> priceOf(const QHash<QString, double>& prices, const QString& name) {
  const auto found = prices.constFind(name);
  if (found == prices.constEnd()) return std::nullopt;
  return *found;
}

// "pro_price" as a decimal number: a text holding one, or a number.
std::optional<double> priceValue(const QJsonValue& value) {
  // A JSON number is taken as it is. For a value that is neither number nor text, toString() gives
  // an empty string, which fails to parse: "12.50" gives 12.5, while "12,50", null and an object
  // give nullopt.
  if (value.isDouble()) return value.toDouble();
  bool ok = false;
  const double price = value.toString().toDouble(&ok);
  if (value.isString() && ok) return price;
  return std::nullopt;
}
// The products of a "success" reply, names and prices in its order; nothing for any other reply,
// or when a price is no number. Read on a worker.
using Products = QList<QPair<QString, double>>;
// One bad price drops the whole reply, so the caller never merges half a list. A "success" whose
// "data" is missing or empty gives an empty list, not nullopt. It reads nothing but its argument,
// which it must keep to because it runs outside the form's thread.
std::optional<Products> productsOf(const QJsonObject& reply) {
  if (!crud_detail::isSuccess(reply)) return std::nullopt;
  const QJsonArray rows = reply.value(QLatin1String("data")).toArray();
  Products products;
  products.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    const QJsonObject product = row.toObject();
    const std::optional<double> price = priceValue(product.value(QLatin1String("pro_price")));
    if (!price) {
      qCWarning(lcInvoiceForm).noquote() << "a product's price is not a number; the products are not loaded";
      return std::nullopt;
    }
    products.append({textForm(product.value(QLatin1String("pro_merg"))), *price});
  }
  return products;
}
}  // namespace

DurgStoreFormCon::DurgStoreFormCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      itemCount(0, this),
      formKey(this),
      bouncePercentageController(this),
      pharmacyNameController(this),
      pharmacyIdController(this),
      pharmacyZoneController(this),
      drugStoreNameController(this),
      drugStoreIdController(this),
      dateRangeController(this),
      uploadProgress(0.0, this),
      m_host(host) {
  // The percentage is an input of each row's bounce, so one edit recomputes them all.
  connect(&bouncePercentageController, &TextController::textChanged, this, [this] { updateAllBounces(); });
}

void DurgStoreFormCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  userID = session.id().orEmpty();
  userName = session.username().orEmpty();
  // The load is not waited for, so rows can be filled in before the prices are there; loadProducts
  // recomputes their bounces when it ends.
  platform::spawn("loading the invoice products", getProduct());
}

// ---- products ---------------------------------------------------------------------------------

QCoro::Task<> DurgStoreFormCon::getProduct() { return loadProducts(Self(this)); }

// Static, with the QPointer taken by value: the copy lives in the coroutine's frame and turns null
// if the form is deleted during the request.
QCoro::Task<> DurgStoreFormCon::loadProducts(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = drug_store_requests::products();
  const std::optional<std::optional<Products>> reply =
      co_await CrudUpdate(*host).postData(request, &productsOf);
  // Read whole before anything changes: a price that is no number leaves the lists as they were.
  if (!self || !reply || !*reply) co_return;
  // The reply is merged into copies of the present lists, so a product that it no longer names
  // keeps its old price. With A at 10 stored, a reply of A at 12 and B at 5 gives the names A, B
  // and the prices 12 and 5.
  QHash<QString, double> prices = self->productPrices;
  QStringList names = self->productNames;
  for (const auto& [name, price] : **reply) {
    // A name that comes again takes the new price and keeps its first place.
    if (!prices.contains(name)) names << name;
    prices.insert(name, price);
  }
  self->productPrices = prices;
  self->productNames = names;
  self->updateAllBounces();
}

// ---- item rows --------------------------------------------------------------------------------

void DurgStoreFormCon::increment() {
  // The three fields are children of the form. Only qty and custom are connected: bounce is what
  // updateBounce writes, not something it reads.
  auto* qty = new TextController(this);
  auto* bounce = new TextController(this);
  auto* custom = new TextController(this);
  // Found by field rather than by number: the row's place is where it is when the text changes.
  connect(qty, &TextController::textChanged, this, [this, qty] { updateBounce(rowOf(qty, qtyControllers)); });
  connect(custom, &TextController::textChanged, this,
          [this, custom] { updateBounce(rowOf(custom, customBounceControllers)); });
  qtyControllers << qty;
  bounceControllers << bounce;
  customBounceControllers << custom;
  itemNames << QString();
  alternativeNames << QString();
  hasAlternative << false;
  itemRows << new FormState(this);
  // The count rises last, so whoever is told of it finds the new row's entry in every per-row
  // list.
  itemCount.set(itemCount() + 1);
  update();
}

void DurgStoreFormCon::decrement() {
  // takeLast and removeLast need a non-empty list, so without rows nothing may be taken.
  if (itemCount() <= 0) return;
  // The row's widgets may still hold its fields for a moment: they go on a later turn.
  qtyControllers.takeLast()->deleteLater();
  bounceControllers.takeLast()->deleteLater();
  customBounceControllers.takeLast()->deleteLater();
  itemRows.takeLast()->deleteLater();
  itemNames.removeLast();
  alternativeNames.removeLast();
  hasAlternative.removeLast();
  // From the first takeLast down to this line itemCount is one more than the lists hold; nothing
  // that walks the rows may be called in between.
  itemCount.set(itemCount() - 1);
  update();
}

// Gives -1 for a field that is not in the list, such as one whose row was removed but which is not
// yet deleted; updateBounce ignores that row number. The const_cast only matches the list's
// element type, and the field is not changed.
int DurgStoreFormCon::rowOf(const TextController* field, const QList<TextController*>& list) const {
  return int(list.indexOf(const_cast<TextController*>(field)));
}

void DurgStoreFormCon::chooseItem(int row, const QString& name) {
  if (row < 0 || row >= itemCount()) return;
  itemNames[row] = name;
  updateBounce(row);
}

void DurgStoreFormCon::chooseAlternative(int row, const QString& name) {
  if (row < 0 || row >= itemCount()) return;
  alternativeNames[row] = name;
  updateBounce(row);
}

void DurgStoreFormCon::setAlternative(int row, bool ticked) {
  if (row < 0 || row >= itemCount()) return;
  hasAlternative[row] = ticked;
  // Ticked again with the alternative it kept, the row sends that alternative: its bounce must be
  // the one counted in it, not the one counted in the item.
  updateBounce(row);
}

// Gathers the row's inputs afresh at each call, so callers only have to store their change first.
// Numbers outside the rows are ignored, which covers the -1 of rowOf.
void DurgStoreFormCon::updateBounce(int row) {
  if (row < 0 || row >= itemCount()) return;
  BounceInputs inputs;
  inputs.qty = qtyControllers[row]->text();
  inputs.percentage = bouncePercentageController.text();
  inputs.customBounce = customBounceControllers[row]->text();
  // A ticked box counts only once an alternative is chosen; until then the bounce is still
  // reckoned by the item.
  inputs.byAlternative = hasAlternative[row] && !alternativeNames[row].isEmpty();
  inputs.itemPrice = priceOf(productPrices, itemNames[row]);
  inputs.alternativePrice = priceOf(productPrices, alternativeNames[row]);
  bounceControllers[row]->setText(bounceText(inputs));
  update();
}

void DurgStoreFormCon::updateAllBounces() {
  for (int row = 0; row < itemCount(); ++row) updateBounce(row);
  // updateBounce has already called update() for each row; this call serves a form without rows,
  // whose product list may just have changed.
  update();
}

// Item A with quantity 10, bounce 2 and a ticked alternative B gives "A: 10+2 (Alternative: B)".
// The row must be below itemCount, since the fields are indexed without a check.
QString DurgStoreFormCon::itemText(int row) const {
  QString text = itemNames.value(row) + QStringLiteral(": ") + qtyControllers[row]->text() +
                 QStringLiteral("+") + bounceControllers[row]->text();
  if (hasAlternative.value(row))
    text += QStringLiteral(" (Alternative: ") + alternativeNames.value(row) + QStringLiteral(")");
  return text;
}

void DurgStoreFormCon::storeInput() {
  // Started from empty at each submit; otherwise a second submit would send every row twice.
  itemTexts.clear();
  for (int row = 0; row < itemCount(); ++row) itemTexts << itemText(row);
  update();
}

// ---- type, pharmacy, drug stores --------------------------------------------------------------

void DurgStoreFormCon::updateTypeOfInvoice(const QString& type) {
  // Any type other than "Invoice" counts as a list of invoices.
  isListOfInvoices = type != kInvoice;
  update();
}

void DurgStoreFormCon::choosePharmacy(const QVariantMap& pharmacy) {
  chosenPharmacy = pharmacy;
  // Name, id and zone are always set together, because the upload sends the name and id and the
  // PDF's name is built from all three.
  pharmacyNameController.setText(textForm(pharmacy.value(QStringLiteral("name"))));
  pharmacyIdController.setText(textForm(pharmacy.value(QStringLiteral("id"))));
  pharmacyZoneController.setText(textForm(pharmacy.value(QStringLiteral("zone"))));
  update();
}

void DurgStoreFormCon::chooseDrugStores(const QVariantList& stores) {
  selectedDrugStores.clear();
  drugStoreIds.clear();
  // Numbers already typed are dropped, even for a store that stays chosen. The fields are deleted
  // on a later turn, as widgets may still hold them.
  for (TextController* number : std::as_const(invoiceNumberControllers)) number->deleteLater();
  invoiceNumberControllers.clear();
  for (const QVariant& store : stores) {
    const QVariantMap map = cachedEntry(store);
    selectedDrugStores << map;
    drugStoreIds << textForm(map.value(QStringLiteral("id")));
    // One field per store, added in the same pass, keeps entry i of the three lists on the same
    // store; drugStoreText pairs names and numbers by that index.
    invoiceNumberControllers << new TextController(this);
  }
  ++drugStoreChoice;
  update();
}

void DurgStoreFormCon::chooseDrugStore(const QVariantMap& store) {
  chosenDrugStore = store;
  drugStoreNameController.setText(textForm(store.value(QStringLiteral("name"))));
  drugStoreIdController.setText(textForm(store.value(QStringLiteral("id"))));
  update();
}

void DurgStoreFormCon::setDateRange(const QString& first, const QString& last) {
  if (first.isEmpty() || last.isEmpty()) return;
  dateRangeController.setText(first + QStringLiteral(" To ") + last);
  update();
}

QString DurgStoreFormCon::drugStoreText() const {
  QStringList entries;
  // Stores S1 and S2 with the numbers 12 and 7 give "S1-12, S2-7"; a store with an empty number
  // still appears, as "S1-".
  for (qsizetype i = 0; i < selectedDrugStores.size(); ++i) {
    const QString number =
        i < invoiceNumberControllers.size() ? invoiceNumberControllers[i]->text() : QString();
    entries << textForm(selectedDrugStores[i].value(QStringLiteral("name"))) + QStringLiteral("-") + number;
  }
  return entries.join(QStringLiteral(", "));
}

// ---- the cached lists -------------------------------------------------------------------------

QCoro::Task<QVariantList> DurgStoreFormCon::getDrugStoreName(QString filter) {
  // The box and the key inside it have different names here, while the pharmacies use
  // "pharmacyName" for both.
  return searchCache(Self(this), QStringLiteral("drugStoreName"), QStringLiteral("drugStoreList"),
                     std::move(filter), false);
}

QCoro::Task<QVariantList> DurgStoreFormCon::getPharmacyName(QString filter) {
  return searchCache(Self(this), QStringLiteral("pharmacyName"), QStringLiteral("pharmacyName"),
                     std::move(filter), true);
}

QCoro::Task<QVariantList> DurgStoreFormCon::searchCache(Self self, QString boxName, QString key,
                                                        QString filter, bool pharmacies) {
  // A form that is already gone gets an empty list instead of an exception.
  if (!self) co_return QVariantList();
  co_return co_await searchCachedList(self->m_host, std::move(boxName), std::move(key), std::move(filter),
                                      pharmacies);
}

QCoro::Task<> DurgStoreFormCon::updateDrugStoreFunction() { return reload(Self(this), false); }

QCoro::Task<> DurgStoreFormCon::updatePharmacyFunction() { return reload(Self(this), true); }

// One body serves both pickers; the flag selects the loader and the loading state. That state is
// set and shown before the first wait, so the section changes as soon as the button is pressed.
QCoro::Task<> DurgStoreFormCon::reload(Self self, bool pharmacies) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  (pharmacies ? self->isLoadingPharmacies : self->isLoadingDrugStores) = true;
  self->update();
  // The exception must be caught here: if it left the coroutine, the loading flag below would stay
  // set and the section would go on showing that it loads.
  try {
    if (pharmacies)
      co_await fetchPharmacyAndStoreInBox(*host);
    else
      co_await fetchDrugStoreAndStoreInBox(*host);
  } catch (const std::exception& error) {
    // The loader or the request layer has told the user; the section shows its list again.
    qCInfo(lcInvoiceForm) << "a list was not reloaded:" << error.what();
  }
  if (!self) co_return;
  (pharmacies ? self->isLoadingPharmacies : self->isLoadingDrugStores) = false;
  self->update();
}
