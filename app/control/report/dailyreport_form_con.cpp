/*
 * Holds the state of the visit report form: the chosen doctor, the products with one response
 * each, the date and the texts around them. A new report starts from defaults, a correction from
 * its route arguments. Doctor searches go through a cached box that is loaded, claimed for the
 * session, filled if empty and indexed before the first match. Products and responses are parallel
 * lists whose joined texts are rewritten with them. Choosing a doctor or a date asks for the visit
 * sequence once both are known.
 */
#include "control/report/dailyreport_form_con.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/function/doctor_index_cache.h"
#include "model/function/doctor_matching.h"
#include "model/function/lookup_caches.h"
#include "model/function/product_names.h"
#include "model/function/search_filters.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/state/router.h"
#include "platform/tasks/next_turn.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReportForm, "velmora.report.form")

namespace {
const QString kListSeparator = QStringLiteral(", ");

// An empty text must give an empty list, because splitting it would yield one empty entry, that
// is, one nameless product. "A, B" gives two entries.
QStringList splitList(const QString& joined) {
  return joined.isEmpty() ? QStringList() : joined.split(kListSeparator);
}

// An argument of a correction as text: absent, null or not a text reads as "".
QString argumentText(const QVariantMap& arguments, const char* key) {
  const QVariant value = arguments.value(QLatin1String(key));
  if (!value.isValid() || value.isNull()) return QString();
  return value.canConvert<QString>() ? value.toString() : QString();
}

// Null when there is no service or no store, so the form can exist without a doctor box; its
// doctor searches then find nothing.
platform::Box* openBox(AppHost& host, const QString& name) {
  MyService* service = host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  return store ? store->openBox(name) : nullptr;
}
}  // namespace

DailyReporFormtCon::DailyReporFormtCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      formKey(this),
      chosenDoctor(QString(), this),
      doctorsLoading(false, this),
      selectedItems(QStringList(), this),
      itemResponses(QStringList(), this),
      doctorSearch(this),
      drid(this),
      fieldate(this),
      drname(this),
      drClass(this),
      speciality(this),
      pharmacy(this),
      region(this),
      zone(this),
      sequence(this),
      items(this),
      responses(this),
      visited(this),
      needsRole(this),
      needsText(this),
      leaderSearch(this),
      issueDescription(this),
      note(this),
      m_host(host),
      m_arguments(std::move(arguments)) {
  doctorBox = openBox(host, QStringLiteral("MyBox"));
  if (doctorBox)
    connect(doctorBox, &platform::Box::changed, this, [this] {
      // The counter marks the content an index was built from, so a folding that is still running
      // can tell that its result is out of date; an index already held is dropped at once.
      ++m_doctorContent;
      m_doctorIndex.reset();
    });
  itemBox = openBox(host, QStringLiteral("item"));
  if (doctorBox) platform::spawn("preparing the doctor search", prepareDoctorIndex(Self(this)));
}

void DailyReporFormtCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  userName = session.username().orEmpty();
  userCompany = session.company().orEmpty();
  userID = session.id().orEmpty();

  const QVariantMap arguments = m_arguments.toMap();
  // A correction keeps its stored values, so it must leave before the defaults below overwrite
  // visited and needsRole.
  if (arguments.value(QStringLiteral("isEdit")).toBool()) {
    readArguments(arguments);
    return;
  }
  needsRole.setText(QStringLiteral("None"));
  visited.setText(QStringLiteral("Alone"));
}

void DailyReporFormtCon::readArguments(const QVariantMap& arguments) {
  // From here on isEdit also keeps askSequenceIfReady from asking for a sequence, since the stored
  // one is read below.
  isEdit = true;
  fieldate.setText(argumentText(arguments, "date"));
  drname.setText(argumentText(arguments, "drname"));
  sequence.setText(argumentText(arguments, "sequence"));
  items.setText(argumentText(arguments, "items"));
  responses.setText(argumentText(arguments, "responses"));
  visited.setText(argumentText(arguments, "visit"));
  needsRole.setText(argumentText(arguments, "need"));
  issueDescription.setText(argumentText(arguments, "issue"));
  note.setText(argumentText(arguments, "note"));
  drZone = argumentText(arguments, "zone");
  reportID = argumentText(arguments, "reportid");
  // The lists are derived from the joined texts. With items "A, B, C" and responses "Good", the
  // stored list grows to "Good", "", ""; with a fourth response the extra one is cut off.
  const QStringList products = splitList(items.text());
  QStringList stored = splitList(responses.text());
  // One response per product, whatever the stored texts hold.
  while (stored.size() < products.size()) stored << QString();
  selectedItems.set(products);
  itemResponses.set(stored.mid(0, products.size()));
}

// ---- doctors ----------------------------------------------------------------------------------

QList<DrnameForTest> DailyReporFormtCon::matchingDoctors(const platform::Box& box, const QString& query) {
  QList<DrnameForTest> matches;
  DoctorIndex(box).forEachMatching(
      query, [&](const QVariant&, const DrnameForTest& doctor) { matches.append(doctor); });
  return matches;
}

QVariantList DailyReporFormtCon::matchingDoctorItems(const platform::Box& box, const QString& query) {
  return DoctorIndex(box).matching(query);
}

// Needs a doctorBox: the searches call it only after fillEmptyDoctorCache has answered true, which
// a form without the box never gets.
const std::shared_ptr<const DoctorIndex>& DailyReporFormtCon::doctorIndex() {
  // Folded once per content of the box: every later pause in typing only compares.
  if (!m_doctorIndex) m_doctorIndex = std::make_shared<const DoctorIndex>(*doctorBox);
  return m_doctorIndex;
}

QCoro::Task<> DailyReporFormtCon::indexDoctors(Self self) {
  if (!self || self->m_doctorIndex || !self->doctorBox) co_return;
  // Folded on a worker once per content of the box, whichever form asked first.
  const quint64 content = self->m_doctorContent;
  QCoro::Task<std::shared_ptr<const DoctorIndex>> folding =
      DoctorIndexCache::index(DoctorIndexCache::of(*self->doctorBox));
  // The box may change during this wait. If the content was 4 at the start and m_doctorContent is
  // 5 now, the index describes the old doctors and is not adopted.
  std::shared_ptr<const DoctorIndex> index = co_await std::move(folding);
  // A box changed meanwhile is folded again, on the UI thread, by the search that needs it.
  if (self && self->m_doctorContent == content) self->m_doctorIndex = std::move(index);
}

QCoro::Task<> DailyReporFormtCon::prepareDoctorIndex(Self self) {
  // Not in the turn that builds the form: taking the box's twenty thousand values for the worker
  // costs a few milliseconds of its own.
  co_await platform::nextTurn();
  // The form can close during that turn, so it is tested here and again after the wait for
  // loading.
  if (!self || !self->doctorBox) co_return;
  if (!self->doctorBox->isLoaded()) {
    QCoro::Task<> loading = self->doctorBox->loaded();
    co_await std::move(loading);
    if (!self || !self->doctorBox) co_return;
  }
  // The names are folded while the form is read, before the first search needs them.
  if (!self->doctorBox->isEmpty()) DoctorIndexCache::of(*self->doctorBox)->prepare();
}

// Brings the doctor cache into a searchable state: load, claim, fill, index, in that order,
// because emptiness says nothing before the box is loaded and claimed. Answers true only if the
// form is still alive and has its box. An exception from the fetch passes on to the search that
// awaited it.
QCoro::Task<bool> DailyReporFormtCon::fillEmptyDoctorCache(Self self) {
  if (!self) co_return false;
  const QPointer<AppHost> host(&self->m_host);
  if (self->doctorBox && !self->doctorBox->isLoaded()) {
    QCoro::Task<> loading = self->doctorBox->loaded();
    co_await std::move(loading);
    if (!self) co_return false;
  }
  // Another session's doctors are never offered: the cache is emptied and refilled first.
  if (self->doctorBox && !claimLookupCache(*host, *self->doctorBox)) co_return false;
  if (self->doctorBox && self->doctorBox->isEmpty()) co_await fetchDrAndStoreInBox(*host);
  if (!self || !self->doctorBox) co_return false;
  co_await indexDoctors(self);
  co_return bool(self);
}

QCoro::Task<QList<DrnameForTest>> DailyReporFormtCon::getDataLoca(QString query) {
  return doctorsMatching(Self(this), std::move(query));
}

QCoro::Task<QList<DrnameForTest>> DailyReporFormtCon::doctorsMatching(Self self, QString query) {
  const bool ready = co_await fillEmptyDoctorCache(self);
  if (!ready || !self) co_return QList<DrnameForTest>();
  QList<DrnameForTest> matches;
  // No wait lies between the test of self and the end of this pass, so the index cannot be
  // replaced under it.
  self->doctorIndex()->forEachMatching(
      query, [&](const QVariant&, const DrnameForTest& doctor) { matches.append(doctor); });
  co_return matches;
}

QCoro::Task<platform::SharedRows> DailyReporFormtCon::doctorSuggestions(QString query) {
  return suggestionsMatching(Self(this), std::move(query));
}

QCoro::Task<platform::SharedRows> DailyReporFormtCon::suggestionsMatching(Self self, QString query) {
  const bool ready = co_await fillEmptyDoctorCache(self);
  if (!ready || !self) co_return platform::rowsOf({});
  // Positions over the index's values, which share their doctor with the box: listing the whole zone
  // copies neither a record nor a value.
  co_return DoctorIndex::matchingRows(self->doctorIndex(), query);
}

QCoro::Task<> DailyReporFormtCon::fetchDrData() { return refillDoctors(Self(this)); }

QCoro::Task<> DailyReporFormtCon::refillDoctors(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Set before the fetch and cleared after it on success and on a caught failure alike, so the
  // flag does not stay on while the form lives.
  self->doctorsLoading.set(true);
  try {
    co_await fetchDrAndStoreInBox(*host);
  } catch (const std::exception& error) {
    // The loader has told the user; the form goes on with what the cache holds.
    qCInfo(lcReportForm) << "the doctor list was not refilled:" << error.what();
  }
  if (!self) co_return;
  self->doctorsLoading.set(false);
  self->offerReload = false;
  self->doctorSearch.clear();
}

QCoro::Task<> DailyReporFormtCon::insertNewDoctro() { return addDoctor(Self(this)); }

QCoro::Task<> DailyReporFormtCon::addDoctor(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  platform::Router* router = host->router();
  if (!router) co_return;
  const QVariant result = co_await router->toNamed(QStringLiteral("/surveyinsertview"));
  // Only "done" counts as an added doctor; any other way back leaves the search text and the cache
  // untouched.
  if (!self || result.toString() != QLatin1String("done")) co_return;
  self->doctorSearch.clear();
  try {
    co_await fetchDrAndStoreInBox(*host);
  } catch (const std::exception& error) {
    // The loader has told the user; the new doctor shows once the list can be reloaded.
    qCInfo(lcReportForm) << "the doctor list was not refilled after the add:" << error.what();
  }
}

QCoro::Task<> DailyReporFormtCon::openDoctorUpdate() { return updateDoctor(Self(this)); }

QCoro::Task<> DailyReporFormtCon::updateDoctor(Self self) {
  if (!self) co_return;
  platform::Router* router = self->m_host.router();
  if (!router) co_return;
  // Ordered as the update form reads them.
  QVariantMap arguments;
  arguments.insert(QStringLiteral("isEdit"), true);
  arguments.insert(QStringLiteral("name"), self->drname.text());
  arguments.insert(QStringLiteral("clas"), self->drClass.text());
  arguments.insert(QStringLiteral("speciality"), self->speciality.text());
  arguments.insert(QStringLiteral("pharmacy"), self->pharmacy.text());
  arguments.insert(QStringLiteral("region"), self->region.text());
  arguments.insert(QStringLiteral("zone"), self->zone.text());
  arguments.insert(QStringLiteral("id"), self->drid.text());
  const QVariant result = co_await router->toNamed(QStringLiteral("/surveyedit"), arguments);
  if (!self || result.toString() != QLatin1String("done")) co_return;
  // The cached doctor has changed: the user searches and chooses again.
  self->doctorSearch.clear();
  self->drname.clear();
  self->chosenDoctor.set(QString());
}

// Absent values in the record become empty texts, which also clears what an earlier doctor left in
// that field.
void DailyReporFormtCon::chooseDoctor(const DrnameForTest& doctor) {
  const QString name = doctor.surveyName.value_or(QString());
  doctorSearch.setText(name);
  chosenDoctor.set(name);
  drid.setText(doctor.surveyId.value_or(QString()));
  drname.setText(name);
  drClass.setText(doctor.surveyClass.value_or(QString()));
  speciality.setText(doctor.surveySpeciality.value_or(QString()));
  pharmacy.setText(doctor.surveyPharmacy.value_or(QString()));
  region.setText(doctor.surveyRegion.value_or(QString()));
  zone.setText(doctor.surveyZone.value_or(QString()));
  // Last, because it reads the drid set above; a date picked earlier makes the request go out now.
  askSequenceIfReady();
}

void DailyReporFormtCon::cancelDoctor() {
  // The doctor fields keep the cancelled doctor until another is chosen; the form will not send
  // them, since a new call needs a chosen doctor.
  doctorSearch.clear();
  chosenDoctor.set(QString());
}

// ---- products ---------------------------------------------------------------------------------

QCoro::Task<QStringList> DailyReporFormtCon::loadDataFromBox(QString query) {
  return productsMatching(Self(this), std::move(query));
}

QCoro::Task<QStringList> DailyReporFormtCon::productsMatching(Self self, QString query) {
  if (!self) co_return QStringList();
  co_return co_await cachedProductNames(self->m_host, std::move(query));
}

QCoro::Task<> DailyReporFormtCon::fetchItemsAndStoreBox() { return refillProducts(Self(this)); }

QCoro::Task<> DailyReporFormtCon::refillProducts(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->itemsLoading = true;
  self->update();
  try {
    co_await getProductList(*host);
  } catch (const std::exception& error) {
    qCInfo(lcReportForm) << "the product list was not refilled:" << error.what();
  }
  if (!self) co_return;
  self->itemsLoading = false;
  // Reached after a caught failure as well, so it records that a reload was tried, not that it
  // succeeded.
  self->itemsReloaded = true;
  self->update();
}

// Responses are matched by product name, not by position: with A and B answered "x" and "y",
// choosing B and C yields "y" and "". A product taken out loses its response, and choosing it
// again later starts empty.
void DailyReporFormtCon::setSelectedItems(const QStringList& selection) {
  // Each product keeps the response it had; a product new to the choice has none yet.
  const QStringList before = selectedItems();
  const QStringList answers = itemResponses();
  QStringList kept;
  kept.reserve(selection.size());
  for (const QString& product : selection) {
    const qsizetype at = before.indexOf(product);
    kept << (at >= 0 && at < answers.size() ? answers[at] : QString());
  }
  items.setText(selection.join(kListSeparator));
  // The responses go in before the selection, so whoever reacts to the selection finds a response
  // for each product.
  itemResponses.set(kept);
  selectedItems.set(selection);
  updateAllResponses();
}

void DailyReporFormtCon::setResponse(int position, const QString& response) {
  // A position outside the selection is ignored, which keeps the response list from growing past
  // the products.
  if (position < 0 || position >= selectedItems().size()) return;
  itemResponses.mutate([&](QStringList& list) {
    while (list.size() <= position) list << QString();
    list[position] = response;
  });
  updateAllResponses();
}

// Rebuilds the joined text from as many responses as there are products. Unanswered ones keep
// their place as empty entries: three products with only the second answered "Good" give ", Good,
// ", which splits back into three entries.
void DailyReporFormtCon::updateAllResponses() {
  const qsizetype count = selectedItems().size();
  QStringList answers = itemResponses().mid(0, count);
  while (answers.size() < count) answers << QString();
  responses.setText(answers.join(kListSeparator));
  update();
}

// Searches the joined text of all products, so one such response among many is enough to require a
// note. The match is case-sensitive and also hits within a longer response.
bool DailyReporFormtCon::noteRequired() const {
  const QString joined = responses.text();
  return joined.contains(QLatin1String("Need more follow-up")) || joined.contains(QLatin1String("Negative"));
}

// ---- date and sequence ------------------------------------------------------------------------

void DailyReporFormtCon::dateChosen() { askSequenceIfReady(); }

// Called from both sides, by chooseDoctor and dateChosen: whichever comes second finds both texts
// filled and asks. Choosing either one anew afterwards asks again, while a correction never does.
void DailyReporFormtCon::askSequenceIfReady() {
  if (isEdit || drid.text().isEmpty() || fieldate.text().isEmpty()) return;
  platform::spawn("asking the visit sequence", getSequence());
}
