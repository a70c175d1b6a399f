/*
 * Fetches the zone rows when the page opens and keeps them with a status for the screen. onInit
 * spawns getData, which hands over to load; that announces the loading state, waits for the reply,
 * then records the outcome and calls update again. Rows already held stay when a load fails.
 */
#include "control/survey/survey_view.h"

#include "app_host.h"
#include "control/crud/reply_reading.h"
#include "model/class/json_text.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>

SurveyView::SurveyView(AppHost& host, QObject* parent)
    : platform::Controller(parent), surveyData(registeredCrud(host)) {}

// A long list of rows is freed on a worker when the page goes.
SurveyView::~SurveyView() { platform::releaseInBackground(std::move(data)); }

void SurveyView::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the zones of the doctor database", getData());
}

QString SurveyView::zoneOf(const QJsonObject& row) {
  return textForm(row.value(QLatin1String("survey_zone")));
}

QCoro::Task<> SurveyView::getData() { return load(QPointer<SurveyView>(this)); }

// Static and given a QPointer because the page can go while the reply is awaited: the check after
// co_await then returns before a member is touched.
QCoro::Task<> SurveyView::load(QPointer<SurveyView> self) {
  if (!self) co_return;
  self->statusRequest = StatusRequest::loading;
  self->update();
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> request = self->surveyData.getData();
  RequestResult<crud_detail::ObjectRows> result = co_await std::move(request);
  if (!self) co_return;
  if (result.isFailure()) {
    self->statusRequest = result.failure();
  } else if (result.value().success) {
    self->statusRequest = StatusRequest::success;
    self->data.append(std::move(result.value().rows));
  } else {
    self->statusRequest = StatusRequest::fail;
  }
  self->update();
}
