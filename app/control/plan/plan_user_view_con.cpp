/*
 * Shows the signed-in user's weekly plans and keeps the list in step with what the user does to
 * them. Each public action that waits runs in a static coroutine holding a guarded pointer,
 * because the page can be destroyed meanwhile. Adding and editing open another route and reload
 * only on the answer "done"; deleting asks first, sends the request and reloads on success. They
 * share one load routine, which replaces the table and sets the status.
 */
#include "control/plan/plan_user_view_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/plan/plan_requests.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/page_actions.h"

#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlanUser, "velmora.plan.user")

PlanUserViewCon::PlanUserViewCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

// A long list of plans is freed on a worker when the page goes.
PlanUserViewCon::~PlanUserViewCon() { platform::releaseInBackground(std::move(planDataTable)); }

void PlanUserViewCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the own weekly plans", getData());
}

QCoro::Task<> PlanUserViewCon::getData() { return load(QPointer<PlanUserViewCon>(this)); }

QCoro::Task<> PlanUserViewCon::load(QPointer<PlanUserViewCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = plan_requests::plansOfUser(Session(*host).id().textForm());
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<PlanModel>> result =
        co_await crud.newfetchDataWithModelAndList<PlanModel>(request, &PlanModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    // A failure returned as a value becomes the status itself, and the rows of the previous load
    // stay in planDataTable.
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      self->planDataTable = PlanDataTable(std::move(result.value()));
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    // Out of reach: the request layer has told the user; the list keeps waiting.
    qCInfo(lcPlanUser) << "the own weekly plans were not loaded:" << error.what();
  }
  // An exception can also surface after the page has gone, and that path has not tested self yet.
  if (self) self->update();
}

QVariantMap PlanUserViewCon::editArguments(const PlanModel& plan) {
  return {{QStringLiteral("planid"), QString::number(plan.plan_id)},
          {QStringLiteral("date"), plan.plan_date},
          {QStringLiteral("sat"), plan.sat},
          {QStringLiteral("sun"), plan.sun},
          {QStringLiteral("mon"), plan.mon},
          {QStringLiteral("tu"), plan.tu},
          {QStringLiteral("wed"), plan.wed},
          {QStringLiteral("thu"), plan.thu}};
}

QCoro::Task<> PlanUserViewCon::addPlan() {
  return openThenReload(QPointer<PlanUserViewCon>(this), QStringLiteral("/plan"), QVariant());
}

QCoro::Task<> PlanUserViewCon::editPlan(PlanModel plan) {
  return openThenReload(QPointer<PlanUserViewCon>(this), QStringLiteral("/planedit"), editArguments(plan));
}

// Route and arguments are taken by value, since the coroutine outlives the call that passed them.
QCoro::Task<> PlanUserViewCon::openThenReload(QPointer<PlanUserViewCon> self, QString route,
                                              QVariant arguments) {
  if (!self || !self->m_host.router()) co_return;
  const QVariant result = co_await self->m_host.router()->toNamed(route, arguments);
  // Leaving the form in another way gives a different or empty result, and the list stays as it
  // is.
  if (self && result.toString() == QLatin1String("done")) co_await load(self);
}

void PlanUserViewCon::askDelete(const PlanModel& plan) {
  const QPointer<PlanUserViewCon> self(this);
  // The id is copied out now: the dialog answers later, when the plan behind the reference may
  // have been replaced by a reload.
  const QString id = QString::number(plan.plan_id);
  AppHost* host = &m_host;
  DialogWithBtnOptions options;
  options.desc = QStringLiteral("Are you sure to delete?");
  dialogWithBtn(
      m_host, DialogKind::info, QStringLiteral("Attention !!"), QStringLiteral("Yes"),
      [self, id] {
        if (self) platform::spawn("deleting a weekly plan", self->deletPlan(id));
      },
      QStringLiteral("No"), [host] { closeAllSnackbarsAction(*host); }, options);
}

QCoro::Task<> PlanUserViewCon::deletPlan(QString planId) {
  return remove(QPointer<PlanUserViewCon>(this), std::move(planId));
}

QCoro::Task<> PlanUserViewCon::remove(QPointer<PlanUserViewCon> self, QString planId) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = plan_requests::deletePlan(planId);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  // No reply, or one that is not a success, ends the deletion here without a reload or a dialog.
  if (!self || !reply || !crud_detail::isSuccess(*reply)) co_return;
  co_await load(self);
  // The reload was another wait, so the host is tested again; the message confirms the deletion
  // and appears even if the reload failed.
  if (!host) co_return;
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The selection has been deleted"),
                   DialogKind::success);
}
