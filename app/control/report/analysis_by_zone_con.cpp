/*
 * Fetches the report rows that name the zones when the controller starts and keeps them as the
 * list of zones. onInit spawns getData, which runs a static coroutine on a guarded pointer: it
 * marks the state loading, awaits the parsed rows and publishes either them or the failure through
 * one closing update.
 */
#include "control/report/analysis_by_zone_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/report/database_requests.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcZones, "velmora.report.zones")

AnalysisByZoneCon::AnalysisByZoneCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

// A zone's reports run to tens of thousands: they are freed on a worker when the page goes.
AnalysisByZoneCon::~AnalysisByZoneCon() { platform::releaseInBackground(std::move(reports)); }

void AnalysisByZoneCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the zones with reports", getData());
}

QString AnalysisByZoneCon::zoneOf(const DailyReportModel& row) {
  // Tests absence, not emptiness: a zone stored as an empty text stays empty.
  return row.report_zone.value_or(QStringLiteral("null"));
}

QCoro::Task<> AnalysisByZoneCon::getData() { return load(QPointer<AnalysisByZoneCon>(this)); }

QCoro::Task<> AnalysisByZoneCon::load(QPointer<AnalysisByZoneCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = database_requests::zonesWithReports();
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<DailyReportModel>> result =
        co_await crud.newfetchDataWithModelAndList<DailyReportModel>(request, &DailyReportModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    // A failure leaves the rows of an earlier load in place; the status alone tells that they were
    // not renewed.
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      self->reports = std::move(result.value());
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    qCInfo(lcZones) << "the zones were not loaded:" << error.what();
  }
  // After an exception self is still untested, hence the check.
  if (self) self->update();
}
