#include "control/msl/view_training_details_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/msl/msl_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>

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
  std::optional<QJsonObject> reply;
  bool failed = false;
  try {
    reply = co_await CrudUpdate(AppHost::alive(host)).postData(msl_requests::trainingDetails(self->m_userId));
  } catch (const AppException&) {
    failed = true;  // the request layer has told the user
  }
  if (!self) co_return;
  if (failed || !reply) {
    self->statusRequest.set(StatusRequest::fail);
    self->update();
    co_return;
  }
  if (crud_detail::isSuccess(*reply))
    for (const QJsonValue& row : reply->value(QLatin1String("data")).toArray())
      self->m_summaries.append(trainingSummary(row.toObject()));
  self->statusRequest.set(StatusRequest::success);
  self->update();
}

void ViewTrainingDetailsCon::openSessions(const TrainingSummary& summary) {
  platform::Router* router = m_host.router();
  if (!router) return;
  const QVariantMap arguments{{QStringLiteral("userID"), summary.userId},
                              {QStringLiteral("name"), summary.name}};
  platform::spawn("opening a trainee's sessions",
                  router->toNamed(QStringLiteral("/ViewTrainingMoreDetailsView"), arguments));
}
