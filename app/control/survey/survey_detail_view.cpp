#include "control/survey/survey_detail_view.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/survey_requests.h"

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
  if (!self) co_return;
  self->surveyDataTable = SurveyDataTable(doctors);
  self->isLoading = false;
  self->update();
}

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
