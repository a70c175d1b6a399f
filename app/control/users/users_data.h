#pragma once

#include "control/crud/crud.h"
#include "control/users/users_requests.h"
#include "model/class/request_result.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

class AppHost;

// The request helpers of the directory and the profile screens: each posts through the registered
// Crud and hands back the decoded reply object or the failure kind (Crud::postData's: serverfailure
// when the backend cannot be reached, fail for an HTTP status other than 200 and 201,
// serverException when the request fails otherwise).

// The users of the firm (users/users.php with the session's "company" and "id"), their rows read on a
// worker.
class UsersData {
 public:
  explicit UsersData(AppHost& host);
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> getData();

 private:
  AppHost& m_host;
  QPointer<Crud> m_crud;
};

// The signed-in user's row (users/profile.php with the session's "id").
class ProfileData {
 public:
  explicit ProfileData(AppHost& host);
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> getData();

 private:
  AppHost& m_host;
  QPointer<Crud> m_crud;
};

// The profile edit without a new photo, as a form post.
class ProfileEditData {
 public:
  explicit ProfileEditData(AppHost& host);
  QCoro::Task<RequestResult<QJsonObject>> updateData(users_requests::ProfileEdit edit);

 private:
  AppHost& m_host;
  QPointer<Crud> m_crud;
};

// Where a user's photo is: <base>/API2/upload/image/ and the row's "users_image" in its text form, as
// one path segment (a name the backend stored must not address anything outside that folder).
QUrl userPhotoUrl(AppHost& host, const QJsonObject& row);
