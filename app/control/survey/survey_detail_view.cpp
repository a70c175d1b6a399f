#include "control/survey/survey_detail_view.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/survey_requests.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSurveyDetail, "velmora.survey.table")

SurveyDetailView::SurveyDetailView(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      surveyRegion(arguments.toMap().value(QStringLiteral("survey_region")).toString()),
      m_host(host) {}

void SurveyDetailView::onInit() {
  platform::Controller::onInit();
  userZone = Session(m_host).zone().orEmpty();
  platform::spawn("loading the doctors of a region", getData());
}

QCoro::Task<> SurveyDetailView::getData() { return load(Self(this)); }

QCoro::Task<> SurveyDetailView::load(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isLoading = true;
  self->update();
  QList<SurveyModel> doctors;
  try {
    const ApiRequest request = survey_requests::doctorsOfRegion(self->surveyRegion);
    QCoro::Task<QList<SurveyModel>> fetch =
        CrudUpdate(*host).fetchDataWithModelAndList<SurveyModel>(request, &SurveyModel::fromJson);
    doctors = co_await std::move(fetch);
  } catch (const std::exception& error) {
    // The request layer has told the user what went wrong; the grid shows no doctors.
    qCInfo(lcSurveyDetail) << "the doctors were not loaded:" << error.what();
  }
  if (!self) {
    platform::releaseInBackground(std::move(doctors));
    co_return;
  }
  // The rows and the grid's order are made on a worker; this thread swaps the finished table in,
  // and the one it replaces is freed on a worker.
  SurveyDataTable made;
  if (!doctors.isEmpty()) {
    // The doctors are let go of as soon as the grid's rows carry them: the worker holds the last
    // copy.
    std::function<SurveyDataTable()> build = [doctors = std::move(doctors)]() mutable {
      const QList<SurveyModel> taken = std::move(doctors);
      return SurveyDataTable(taken);
    };
    try {
      made = co_await crud_detail::onWorkerFor(host, std::move(build));
    } catch (const std::exception& error) {
      qCInfo(lcSurveyDetail) << "the doctors were not shown:" << error.what();
    }
    if (!self) {
      platform::releaseInBackground(std::move(made));
      co_return;
    }
  }
  platform::releaseInBackground(std::exchange(self->surveyDataTable, std::move(made)));
  self->isLoading = false;
  self->update();
}

// A region's doctors may be the last thing holding their tens of thousands of rows.
SurveyDetailView::~SurveyDetailView() { platform::releaseInBackground(std::move(surveyDataTable)); }

QCoro::Task<> SurveyDetailView::deletSurvey(QString id) { return remove(Self(this), std::move(id)); }

QCoro::Task<> SurveyDetailView::remove(Self self, QString id) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isLoading = true;
  self->update();
  const bool deleted = co_await deleteSurvey(host, id);
  if (!self) co_return;
  if (deleted) {
    co_await load(self);
    if (!self) co_return;
  }
  self->isLoading = false;
  self->update();
}
