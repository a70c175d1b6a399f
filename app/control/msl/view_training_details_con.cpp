/*
 * Loads one trainee's summary and opens the sessions behind it. concat moves the status from
 * loading to success or fail and calls update() after each change, while summariesOf turns the
 * reply into records without touching the controller. The coroutine is static and holds the
 * controller by a guarded pointer, so a screen closed during the request ends it before any member
 * is used.
 */
#include "control/msl/view_training_details_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/msl/msl_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>

namespace {
// The trainees of a "success" reply, in its order; none for any other. Read on a worker.
QList<TrainingSummary> summariesOf(const QJsonObject& reply) {
  QList<TrainingSummary> summaries;
  if (!crud_detail::isSuccess(reply)) return summaries;
  const QJsonArray rows = reply.value(QLatin1String("data")).toArray();
  summaries.reserve(rows.size());
  for (const QJsonValue& row : rows) summaries.append(trainingSummary(row.toObject()));
  return summaries;
}
}  // namespace

ViewTrainingDetailsCon::ViewTrainingDetailsCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      statusRequest(StatusRequest::loading, this),
      m_host(host),
      m_userId(arguments.toMap().value(QStringLiteral("id")).toString()) {}

void ViewTrainingDetailsCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading a trainee's summary", getConcat());
}

QCoro::Task<> ViewTrainingDetailsCon::getConcat() { return concat(Self(this)); }

QCoro::Task<> ViewTrainingDetailsCon::concat(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest.set(StatusRequest::loading);
  self->update();
  std::optional<QList<TrainingSummary>> reply;
  bool failed = false;
  try {
    const ApiRequest request = msl_requests::trainingDetails(self->m_userId);
    reply = co_await CrudUpdate(AppHost::alive(host)).postData(request, &summariesOf);
  } catch (const AppException&) {
    failed = true;  // the request layer has told the user
  }
  if (!self) co_return;
  // A reply without a value is a failure, but an empty list is not: summariesOf gives one for a
  // refused reply, and the status still becomes success.
  if (failed || !reply) {
    self->statusRequest.set(StatusRequest::fail);
    self->update();
    co_return;
  }
  // Adds to the list already held, which is empty at the first load; a repeated getConcat() would
  // lengthen it.
  self->m_summaries.append(std::move(*reply));
  self->statusRequest.set(StatusRequest::success);
  self->update();
}

void ViewTrainingDetailsCon::openSessions(const TrainingSummary& summary) {
  platform::Router* router = m_host.router();
  if (!router) return;
  // "userID" is the key TrainingMoreDetailsCon's constructor reads, unlike the "id" this screen
  // receives.
  const QVariantMap arguments{{QStringLiteral("userID"), summary.userId},
                              {QStringLiteral("name"), summary.name}};
  platform::spawn("opening a trainee's sessions",
                  router->toNamed(QStringLiteral("/ViewTrainingMoreDetailsView"), arguments));
}
