/*
 * Builds the survey requests and posts them through a Crud held by a guarded pointer. Each helper
 * hands its request to one of two local coroutines: post returns the reply object, postRows has
 * the reply read into rows.
 */
#include "control/survey/survey_data.h"

#include "control/crud/crud.h"
#include "control/myservice/session.h"

namespace {
// A helper whose Crud has gone (the application is closing) reports the request as not sent.
QCoro::Task<RequestResult<QJsonObject>> post(QPointer<Crud> crud, ApiRequest request) {
  // The status becomes a failed result, so callers meet a lost Crud in the same branch as a failed
  // request.
  if (!crud) co_return StatusRequest::serverException;
  co_return co_await crud->postData(request);
}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> postRows(QPointer<Crud> crud, ApiRequest request) {
  if (!crud) co_return StatusRequest::serverException;
  RequestResult<crud_detail::ObjectRows> rows = co_await crud->postData(request, &crud_detail::objectRows);
  co_return rows;
}
}  // namespace

Crud* registeredCrud(AppHost& host) { return host.registry().find<Crud>(); }

QCoro::Task<RequestResult<crud_detail::ObjectRows>> SurveyData::getData() {
  return postRows(m_crud, survey_requests::zones());
}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> SurveyRegionData::getData(QString zone) {
  return postRows(m_crud, survey_requests::regions(zone));
}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> SurveyRegionAdminData::getData() {
  // With the host gone, the zone falls back to "null", the text also sent when the session has no
  // zone.
  const QString zone = m_host ? Session(*m_host).zone().textForm() : QStringLiteral("null");
  return postRows(m_crud, survey_requests::regions(zone));
}

QCoro::Task<RequestResult<QJsonObject>> SurveyInsertData::postData(survey_requests::DoctorForm doctor) {
  return post(m_crud, survey_requests::addDoctor(doctor));
}
