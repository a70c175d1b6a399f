#include "control/msl/msl_doctor_cache.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/function/doctor_matching.h"
#include "model/function/lookup_requests.h"

#include "platform/boxstore/box_store.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMslDoctors, "velmora.msl.doctors")

namespace {
platform::Box* openDoctorBox(AppHost& host) {
  MyService* service = host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) return nullptr;
  try {
    return store->openBox(QStringLiteral("DrNameBox"));
  } catch (const std::exception& error) {
    qCWarning(lcMslDoctors) << "the box of the MSL doctors cannot be opened:" << error.what();
    return nullptr;
  }
}
}  // namespace

MslDoctorCache::MslDoctorCache(AppHost& host, QObject* parent)
    : QObject(parent),
      loading(false, this),
      unavailable(false, this),
      m_host(host),
      m_box(openDoctorBox(host)) {}

QCoro::Task<> MslDoctorCache::fetchDataAndStoreInBox(std::optional<QString> zone) {
  return refresh(Self(this), std::move(zone));
}

QList<QVariant> MslDoctorCache::doctorsOf(const platform::HttpReply& reply) {
  const QJsonValue data = crud_detail::decodeObject(reply).value(QLatin1String("data"));
  if (!data.isArray()) throw AppException(QStringLiteral("\"data\" is not a list"));
  QList<QVariant> doctors;
  const QJsonArray rows = data.toArray();
  doctors.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    if (!row.isObject()) throw AppException(QStringLiteral("a doctor row is not an object"));
    DrNameForMSL doctor;
    doctor.readRow(row.toObject());
    doctors.append(QVariant::fromValue(doctor));
  }
  return doctors;
}

QCoro::Task<> MslDoctorCache::refresh(Self self, std::optional<QString> zone) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // From here on a reply to any earlier refresh is dropped.
  const quint64 ticket = ++self->m_latest;
  const auto current = [&self, ticket] { return self && self->m_latest == ticket; };
  const std::optional<QString> previous = Session(*host).previousZone();
  if (zone == previous) {
    // No zone named (a representative without one, and none stored) tells nothing of whose doctors
    // the box holds.
    self->m_offered = previous.has_value();
    self->unavailable.set(!self->m_offered);
    self->loading.set(false);
    co_return;
  }
  // From here until the box holds the zone, its doctors are another zone's.
  self->m_offered = false;
  const bool online = co_await checkNet(*host);
  if (!current()) co_return;
  if (!online) {
    self->loading.set(false);
    self->unavailable.set(true);
    noInernet(AppHost::alive(host));
    co_return;
  }
  self->unavailable.set(false);
  self->loading.set(true);
  bool failed = false;
  try {
    if (!zone) throw AppException(QStringLiteral("the representative has no zone"));
    // Its own post, not a request helper: "dbName" comes second here.
    const ApiRequest request = lookup_requests::doctorsOfZone(*zone, Session(*host).company().textForm());
    const platform::HttpReply reply =
        co_await host->gateway().postForm(host->api(request.path), request.fields);
    AppHost::alive(host);
    if (!current()) co_return;
    if (!reply.answered) throw AppException(reply.errorText);
    if (reply.status == 200) {
      const QList<QVariant> doctors = doctorsOf(reply);
      // Forgotten (and saved) before the box changes, so that an interrupted write is asked again.
      co_await Session(AppHost::alive(host)).removePreviousZone();
      if (!current()) co_return;
      if (!self->m_box) throw AppException(QStringLiteral("the box of the MSL doctors is not open"));
      self->m_box->replaceAll(doctors);
      self->m_offered = true;
      co_await Session(AppHost::alive(host)).setPreviousZone(*zone);
      if (current()) self->loading.set(false);
      co_return;
    }
    qCInfo(lcMslDoctors) << "the doctors of a zone were refused with the status" << reply.status;
  } catch (const std::exception& error) {
    qCInfo(lcMslDoctors) << "the doctors of a zone could not be read:" << error.what();
    failed = true;
  }
  // A later refresh has taken over: what became of this one is no longer news.
  if (!current()) co_return;
  // The box keeps the doctors it had, of another zone: none are offered, and the zone is asked
  // again at the next choice.
  self->unavailable.set(true);
  if (host) co_await Session(*host).removePreviousZone();
  if (current()) self->loading.set(false);
  if (failed && host) {
    snackException(*host, QStringLiteral("Please select the name of Med. Rep."));
    throw AppException(QStringLiteral("the doctors of the zone could not be loaded"));
  }
}

QList<DrNameForMSL> MslDoctorCache::getDataLoca(const QString& query) const {
  QList<DrNameForMSL> matches;
  if (m_box && m_offered)
    forEachMatchingDoctor<DrNameForMSL>(
        *m_box, query, [&](const QVariant&, const DrNameForMSL& doctor) { matches.append(doctor); });
  return matches;
}

QVariantList MslDoctorCache::doctorItems(const QString& query) const {
  QVariantList matches;
  if (m_box && m_offered)
    forEachMatchingDoctor<DrNameForMSL>(
        *m_box, query, [&](const QVariant& value, const DrNameForMSL&) { matches.append(value); });
  return matches;
}
