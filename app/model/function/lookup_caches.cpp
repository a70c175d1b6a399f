#include "model/function/lookup_caches.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/class/drname_for_test.h"
#include "model/class/json_text.h"
#include "model/function/lookup_requests.h"

#include "platform/boxstore/box_store.h"

#include "platform/boxstore/ordered_map.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>

#include <type_traits>

Q_LOGGING_CATEGORY(lcLookupCaches, "velmora.lookup")

namespace {
platform::Box* openBox(AppHost& host, const QString& name) {
  platform::BoxStore* store = host.registry().find<MyService>()->boxStore();
  return store->openBox(name);
}

// The session a cache filled now belongs to: its user, tenant and zone, as requests send them.
QVariant sessionOwner(AppHost& host) {
  const Session session(host);
  return QVariantList{session.id().textForm(), session.company().textForm(), session.zone().textForm()};
}

platform::Box* ownersBox(AppHost& host) { return openBox(host, QStringLiteral("lookupOwners")); }

// Replaces a cache's content for `owner` with what `make` builds; `make` runs on a worker thread
// (it touches nothing of the UI thread), which also writes the new box, and the result is swapped
// in back here. A change of owner is recorded around the replacement: the old owner goes first and
// the new one is written after, so a fill that fails half-way leaves a cache of no known owner,
// which is refilled before it is shown. A newer fill (or a clear) started meanwhile wins: this one
// is dropped and the newer one records its owner.
template <class Make>
QCoro::Task<> fillLookupCache(QPointer<AppHost> host, platform::Box* box, QVariant owner, Make make) {
  platform::Box* owners = ownersBox(*host);
  const QString name = box->name();
  const bool sameOwner = owners->get(name) == owner;
  if (!sameOwner) owners->remove(name);
  QCoro::Task<bool> refill = [&] {
    if constexpr (std::is_same_v<std::invoke_result_t<Make>, QList<QVariant>>)
      return box->replaceAllInBackground(std::move(make));
    else
      return box->replaceEntriesInBackground(std::move(make));
  }();
  const bool replaced = co_await std::move(refill);
  AppHost::alive(host);
  if (replaced && !sameOwner) ownersBox(*host)->put(name, owner);
}

struct MapShape {
  const char* box;
  const char* key;
  ApiRequest request;
  QList<QPair<const char*, const char*>> keys;  // stored key, reply key
  const char* failure;
};

QVariantList mapRows(const QJsonObject& reply, const MapShape& shape) {
  const QJsonValue data = reply.value(QLatin1String("data"));
  if (!data.isArray()) throw AppException(QStringLiteral("\"data\" is not a list"));
  QVariantList list;
  for (const QJsonValue& row : data.toArray()) {
    if (!row.isObject()) throw AppException(QStringLiteral("a row of \"data\" is not an object"));
    const QJsonObject object = row.toObject();
    // Stored in the order of the shape's keys.
    platform::OrderedMap entry;
    for (const auto& [stored, from] : shape.keys)
      entry.append({QLatin1String(stored), textForm(object.value(QLatin1String(from)))});
    list.append(QVariant::fromValue(entry));
  }
  return list;
}

// Makes `text` share the string of an equal one seen before: a zone's twenty thousand doctors have
// a few regions, classes, specialities and pharmacies, which the box's own reading shares too.
void shareEqualText(std::optional<QString>& text, QSet<QString>& seen) {
  if (!text) return;
  const auto it = seen.constFind(*text);
  if (it != seen.constEnd())
    *text = *it;
  else
    seen.insert(*text);
}

// The doctors of a reply of the zone's doctors, as records.
QList<QVariant> doctorsOf(const platform::HttpReply& reply) {
  const QJsonObject object = crud_detail::decodeObject(reply);
  const QJsonValue data = object.value(QLatin1String("data"));
  if (!data.isArray()) throw AppException(QStringLiteral("\"data\" is not a list"));
  QList<QVariant> doctors;
  const QJsonArray rows = data.toArray();
  doctors.reserve(rows.size());
  QSet<QString> seen[5];
  for (const QJsonValue& row : rows) {
    if (!row.isObject()) throw AppException(QStringLiteral("a doctor row is not an object"));
    DrnameForTest doctor;
    doctor.readRow(row.toObject());
    shareEqualText(doctor.surveyRegion, seen[0]);
    shareEqualText(doctor.surveyPharmacy, seen[1]);
    shareEqualText(doctor.surveyClass, seen[2]);
    shareEqualText(doctor.surveySpeciality, seen[3]);
    shareEqualText(doctor.surveyZone, seen[4]);
    doctors.append(QVariant::fromValue(doctor));
  }
  return doctors;
}

QCoro::Task<> storeMapsInBox(QPointer<AppHost> host, MapShape shape) {
  platform::Box* box = openBox(*host, QLatin1String(shape.box));
  const QVariant owner = sessionOwner(*host);
  std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(shape.request);
  AppHost::alive(host);
  if (!reply || !crud_detail::isSuccess(*reply)) {
    snackException(*host, QLatin1String(shape.failure));
    co_return;
  }
  // A firm's users run to tens of thousands of rows: the worker that stores them holds the reply
  // alone, and frees it there.
  auto make = [rows = std::move(*reply), shape] {
    QList<QPair<platform::BoxKey, QVariant>> entries;
    entries.append({platform::BoxKey(QLatin1String(shape.key)), mapRows(rows, shape)});
    return entries;
  };
  co_await fillLookupCache(host, box, owner, std::move(make));
}
}  // namespace

bool claimLookupCache(AppHost& host, platform::Box& box) {
  if (box.isEmpty() || ownersBox(host)->get(box.name()) == sessionOwner(host)) return true;
  try {
    box.clear();
    return true;
  } catch (const std::exception& error) {
    qCWarning(lcLookupCaches).noquote()
        << "the cache" << box.name()
        << "holds another session's records and cannot be emptied:" << error.what();
    return false;
  }
}

QCoro::Task<> fetchDrAndStoreInBox(AppHost& hostRef) {
  const QPointer<AppHost> host(&hostRef);
  platform::Box* box = openBox(*host, QStringLiteral("MyBox"));
  const QVariant owner = sessionOwner(*host);
  const bool online = co_await checkNet(*host);
  AppHost::alive(host);
  if (!online) {
    noInernet(*host);
    co_return;
  }
  bool failed = false;
  try {
    const Session session(*host);
    const SessionText zone = session.zone();
    const SessionText company = session.company();
    if (!zone || !company) throw AppException(QStringLiteral("no zone or company in the session"));
    // Its own post, not a request helper: "dbName" comes second here.
    const ApiRequest request = lookup_requests::doctorsOfZone(*zone, *company);
    platform::HttpReply reply = co_await host->gateway().postForm(host->api(request.path), request.fields);
    AppHost::alive(host);
    if (!reply.answered) throw AppException(reply.errorText);
    if (reply.status != 200) co_return;
    // The reply of a large zone is megabytes: read and built into records on a worker, which holds
    // it alone and frees it.
    auto make = [reply = std::move(reply)] { return doctorsOf(reply); };
    co_await fillLookupCache(host, box, owner, std::move(make));
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) {
    snackException(AppHost::alive(host), QStringLiteral("You have no zones selected in your profile."));
    throw AppException();
  }
}

QCoro::Task<QStringList> getProductList(AppHost& hostRef) {
  const QPointer<AppHost> host(&hostRef);
  platform::Box* box = openBox(*host, QStringLiteral("item"));
  const QVariant owner = sessionOwner(*host);
  const ApiRequest request = lookup_requests::products();
  std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
  AppHost::alive(host);
  if (reply && crud_detail::isSuccess(*reply)) {
    if (!reply->value(QLatin1String("data")).isArray())
      throw AppException(QStringLiteral("\"data\" is not a list"));
    // The worker that stores the names holds the reply alone, and frees it there.
    auto make = [reply = std::move(*reply)] {
      const QJsonArray rows = reply.value(QLatin1String("data")).toArray();
      QList<QVariant> names;
      for (const QJsonValue& row : rows)
        names.append(textForm(row.toObject().value(QLatin1String("report_item_name"))));
      return names;
    };
    co_await fillLookupCache(host, box, owner, std::move(make));
  }
  co_return QStringList();
}

QCoro::Task<> fetchDrugStoreAndStoreInBox(AppHost& host) {
  const MapShape shape{"drugStoreName",
                       "drugStoreList",
                       lookup_requests::drugStores(),
                       {{"id", "drugstore_id"}, {"name", "drugstore_name"}, {"zone", "drugstore_zone"}},
                       "There are unknown issues"};
  return storeMapsInBox(&host, shape);
}

QCoro::Task<> fetchPharmacyAndStoreInBox(AppHost& host) {
  const MapShape shape{"pharmacyName",
                       "pharmacyName",
                       lookup_requests::pharmaciesOfZone(Session(host).zone().textForm()),
                       {{"id", "pharmacy_id"},
                        {"name", "pharmacy_name"},
                        {"zone", "pharmacy_zone"},
                        {"region", "pharmacy_region"}},
                       "There are no pharmacies in your zone"};
  return storeMapsInBox(&host, shape);
}

QCoro::Task<> fetchUserAndStoreInBox(AppHost& host) {
  const Session session(host);
  const MapShape shape{"userBox",
                       "userList",
                       lookup_requests::tenantUsers(session.company().textForm(), session.id().textForm()),
                       {{"id", "users_id"}, {"name", "users_name"}, {"zone", "users_zone"}},
                       "There are unknown issues"};
  return storeMapsInBox(&host, shape);
}
