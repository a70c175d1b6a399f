/*
 * Loads a grid of weekly plans and publishes the outcome as a status beside the rows. getData
 * hands a guarded pointer to the shared load routine, which asks the subclass for its request,
 * awaits the parsed list and sets rows and status before the closing update. The subclasses decide
 * whose plans are asked for.
 */
#include "control/plan/plan_grid_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/plan/plan_requests.h"

#include "platform/tasks/release_in_background.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlanGrid, "velmora.plan.grid")

PlanGridCon::PlanGridCon(AppHost& host, QObject* parent) : platform::Controller(parent), m_host(host) {}

// A long list of plans is freed on a worker when the page goes.
PlanGridCon::~PlanGridCon() { platform::releaseInBackground(std::move(planDataTable)); }

QCoro::Task<> PlanGridCon::getData() { return load(QPointer<PlanGridCon>(this)); }

// Static, with the guarded pointer copied into the coroutine's frame, so a page destroyed during
// the wait reads as null here instead of leaving a dangling this.
QCoro::Task<> PlanGridCon::load(QPointer<PlanGridCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest call = self->request();
  try {
    CrudUpdate crud(*host);
    QList<PlanModel> plans = co_await crud.fetchDataWithModelAndList<PlanModel>(call, &PlanModel::fromJson);
    if (!self) co_return;
    self->planDataTable = PlanDataTable(std::move(plans));
    self->statusRequest = StatusRequest::success;
  } catch (const std::exception& error) {
    qCInfo(lcPlanGrid) << "the weekly plans were not loaded:" << error.what();
    if (!self) co_return;
    self->statusRequest = StatusRequest::fail;
  }
  // Both outcomes arrive here with self already tested after the wait.
  self->update();
}

PlanSuperCon::PlanSuperCon(AppHost& host, QVariant arguments, QObject* parent)
    : PlanGridCon(host, parent), zone(arguments.toMap().value(QStringLiteral("zone")).toString()) {}

ApiRequest PlanSuperCon::request() const { return plan_requests::plansOfZone(zone); }

ApiRequest PlasAdminCon::request() const {
  return plan_requests::plansOfZone(Session(m_host).zone().textForm());
}

ApiRequest PlasTeamViewCon::request() const {
  const Session session(m_host);
  return plan_requests::plansOfTeam(session.id().textForm(), session.zone().textForm());
}
