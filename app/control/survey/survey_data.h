#pragma once

#include "control/crud/crud.h"
#include "control/survey/survey_requests.h"
#include "model/class/request_result.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>

class AppHost;

// The request helpers of the doctor database's lists and its add form, each over the registered
// Crud: the decoded reply object (for the lists, its rows, read on a worker), or the failure kind
// (never a dialog or an exception).

// The zones of the doctor database.
class SurveyData {
 public:
  explicit SurveyData(Crud* crud) : m_crud(crud) {}
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> getData();

 private:
  QPointer<Crud> m_crud;
};

// The regions of a zone.
class SurveyRegionData {
 public:
  explicit SurveyRegionData(Crud* crud) : m_crud(crud) {}
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> getData(QString zone);

 private:
  QPointer<Crud> m_crud;
};

// The regions of the user's own zone (the session's "zone", "null" when absent).
class SurveyRegionAdminData {
 public:
  SurveyRegionAdminData(Crud* crud, AppHost& host) : m_crud(crud), m_host(&host) {}
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> getData();

 private:
  QPointer<Crud> m_crud;
  QPointer<AppHost> m_host;
};

// A new doctor.
class SurveyInsertData {
 public:
  explicit SurveyInsertData(Crud* crud) : m_crud(crud) {}
  QCoro::Task<RequestResult<QJsonObject>> postData(survey_requests::DoctorForm doctor);

 private:
  QPointer<Crud> m_crud;
};

// The registered Crud of `host`.
Crud* registeredCrud(AppHost& host);
