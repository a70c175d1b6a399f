#include "control/msl/training_data_con.h"

#include "control/msl/msl_requests.h"
#include "model/function/search_filters.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

namespace {
bool traineeHolds(const QVariant& item, const QString& query) {
  return containsIgnoringCase(platform::itemAs<TrainingDataModel>(item).name, query);
}
}  // namespace

TrainingDataCon::TrainingDataCon(AppHost& host, QObject* parent)
    : MslListCon(host, parent), search(this), m_search(traineeHolds, [this](QVariantList shown) {
        platform::releaseInBackground(std::exchange(m_shown, std::move(shown)));
        update();
      }) {}

// A search's sessions are a list of their own: freed on a worker, as the loaded ones are replaced.
TrainingDataCon::~TrainingDataCon() { platform::releaseInBackground(std::move(m_shown)); }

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
  // The loaded sessions all show again; a search under way went through the list as it was.
  self->m_search.drop();
  platform::releaseInBackground(std::exchange(self->m_shown, self->rows()));
  self->update();
}

void TrainingDataCon::filterData(const QString& query) { m_search.filter(rows(), query); }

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
