#include "control/msl/training_data_con.h"

#include "control/msl/msl_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

TrainingDataCon::TrainingDataCon(AppHost& host, QObject* parent) : MslListCon(host, parent), search(this) {}

void TrainingDataCon::onInit() {
  MslListCon::onInit();
  platform::spawn("loading the trainees", getTrainingData());
}

QCoro::Task<> TrainingDataCon::getTrainingData() { return load(Self(this)); }

QCoro::Task<> TrainingDataCon::load(Self self) {
  if (!self) co_return;
  co_await self->loadList<TrainingDataModel>(msl_requests::trainingData(), &TrainingDataModel::fromJson);
  if (!self) co_return;
  const bool first = !self->m_loadedOnce;
  self->m_loadedOnce = true;
  if (self->statusRequest() == StatusRequest::loading && first) {
    // The first load could not reach the backend: the no-data picture, not a wait without end.
    self->statusRequest.set(StatusRequest::fail);
  }
  // The loaded sessions all show again.
  self->m_shown = self->rows();
  self->update();
}

void TrainingDataCon::filterData(const QString& query) {
  m_shown.clear();
  const QString lowered = query.toLower();
  for (const QVariant& item : rows())
    if (query.isEmpty() || platform::itemAs<TrainingDataModel>(item).name.toLower().contains(lowered))
      m_shown.append(item);
  update();
}

QCoro::Task<> TrainingDataCon::clearSearch() {
  search.clear();
  return getTrainingData();
}

QCoro::Task<> TrainingDataCon::addTraining() { return openForm(QStringLiteral("/MSLTrainingFormView")); }

void TrainingDataCon::openTrainee(const TrainingDataModel& session) {
  platform::Router* router = host().router();
  if (!router) return;
  const QVariantMap arguments{{QStringLiteral("id"), QString::number(session.userId)},
                              {QStringLiteral("name"), session.name}};
  platform::spawn("opening a trainee's summary",
                  router->toNamed(QStringLiteral("/ViewTrainingDetailsView"), arguments));
}
