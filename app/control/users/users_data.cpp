/*
 * Joins the session's values or the edited fields to a request and posts it through the Crud that
 * each helper looked up when it was built. The results go back to the controllers as they came, so
 * judging success or failure is left to them.
 */
#include "control/users/users_data.h"

#include "app_host.h"
#include "control/myservice/session.h"
#include "control/myservice/session_requests.h"
#include "model/class/json_text.h"
#include "model/function/lookup_requests.h"

#include "platform/net/http_gateway.h"

namespace {
// Pointer and request are taken by value, so the coroutine owns them while it waits, even after
// the caller's temporaries are gone.
QCoro::Task<RequestResult<QJsonObject>> post(QPointer<Crud> crud, ApiRequest request) {
  // The initial binding registers Crud for the whole run; without it nothing can be asked.
  if (!crud) co_return StatusRequest::serverException;
  co_return co_await crud->postData(request);
}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> postRows(QPointer<Crud> crud, ApiRequest request) {
  if (!crud) co_return StatusRequest::serverException;
  // objectRows is handed along as the reader that turns the reply into rows.
  RequestResult<crud_detail::ObjectRows> rows = co_await crud->postData(request, &crud_detail::objectRows);
  co_return rows;
}
}  // namespace

UsersData::UsersData(AppHost& host) : m_host(host), m_crud(host.registry().find<Crud>()) {}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> UsersData::getData() {
  // Read anew on each call, so a load uses the company and id the session holds at that moment.
  const Session session(m_host);
  return postRows(m_crud,
                  lookup_requests::tenantUsers(session.company().textForm(), session.id().textForm()));
}

ProfileData::ProfileData(AppHost& host) : m_host(host), m_crud(host.registry().find<Crud>()) {}

QCoro::Task<RequestResult<crud_detail::ObjectRows>> ProfileData::getData() {
  return postRows(m_crud, session_requests::profile(Session(m_host).id().textForm()));
}

ProfileEditData::ProfileEditData(AppHost& host) : m_host(host), m_crud(host.registry().find<Crud>()) {}

QCoro::Task<RequestResult<QJsonObject>> ProfileEditData::updateData(users_requests::ProfileEdit edit) {
  return post(m_crud, users_requests::profileEdit(edit));
}

QUrl userPhotoUrl(AppHost& host, const QJsonObject& row) {
  return host.gateway().uploadedFile(QStringLiteral("image"),
                                     textForm(row.value(QStringLiteral("users_image"))));
}
