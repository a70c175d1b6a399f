/*
 * Loads the user's own profile rows, deletes the own account and passes values on to the photo and
 * edit pages. Loading belongs to the controller and stops once that is gone. Deletion holds its
 * own pointers to the host and the service, so it runs on without the controller: it checks the
 * id, posts the deactivation, ends the session and only then reports success.
 */
#include "control/users/profilecon.h"

#include "app_host.h"
#include "control/crud/reply_reading.h"
#include "control/dashbord/dashbord_requests.h"
#include "control/homepage/homepagecon.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"
#include "model/design/dialog_without_btn.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfile, "velmora.profile")

namespace {
void notDeleted(AppHost& host) {
  dialogWithoutBtn(
      host, QStringLiteral("Not Delete"),
      QStringLiteral("Deleting your account is currently unavailable. Please contact the leader if "
                     "you wish to proceed."),
      DialogKind::error);
}
}  // namespace

ProfileCon::ProfileCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      imageUrl({}, this),
      m_host(host),
      m_profileData(host),
      m_service(host.registry().find<MyService>()) {}

void ProfileCon::onInit() { platform::spawn("loading the profile", getData()); }

QCoro::Task<> ProfileCon::getData() { return load(Self(this)); }

QCoro::Task<> ProfileCon::load(Self self) {
  if (!self) co_return;
  self->isLoading = true;
  self->update();
  RequestResult<crud_detail::ObjectRows> result = co_await self->m_profileData.getData();
  if (!self) co_return;
  // Both a failed request and a reply without success leave the former rows in place; isLoading is
  // cleared either way.
  if (!result.isFailure() && result.value().success) {
    self->profileRows = std::move(result.value().rows);
    self->update();
  }
  self->isLoading = false;
  self->update();
}

// The id arrives by reference, so remove() takes it by value: the text has to last while the
// request runs, even if the caller's string is gone.
QCoro::Task<> ProfileCon::deleteAccount(const QString& id) {
  return remove(QPointer<AppHost>(&m_host), m_service, id, Self(this));
}

// Goes on past this controller: a deletion that the server agreed to ends the session whatever
// page shows by then.
QCoro::Task<> ProfileCon::remove(QPointer<AppHost> host, QPointer<MyService> service, QString id, Self self) {
  if (!host) co_return;
  // Only the signed-in user's own account: the backend deactivates whatever id it is sent.
  if (id != Session(*host).id().textForm()) {
    qCWarning(lcProfile) << "an account deletion for another account was refused";
    notDeleted(*host);
    co_return;
  }
  std::optional<QJsonObject> reply;
  // A std::exception from the request is caught here, which keeps it from reaching whoever awaits
  // deleteAccount().
  try {
    CrudUpdate crud(*host);
    reply = co_await crud.postData(dashbord_requests::deactivate(id));
  } catch (const std::exception& error) {
    // The request layer has told the user ("No Internet", "Unknown error"); the session stays.
    qCInfo(lcProfile) << "the account deletion failed:" << error.what();
    co_return;
  }
  if (!host) co_return;
  if (self) self->update();
  // An empty reply counts as a refusal, so the session is ended only on an explicit success.
  if (!reply || !crud_detail::isSuccess(*reply)) {
    notDeleted(*host);
    if (self) self->update();
    co_return;
  }
  const bool ended = co_await HomePageCon::endSession(host, service);
  // Success is shown only when endSession() returned true.
  if (!host || !ended) co_return;
  dialogWithoutBtn(*host, QStringLiteral("Success"),
                   QStringLiteral("Your account has been successfully deleted."), DialogKind::success);
}

void ProfileCon::openImage(const QString& url) {
  // Set before the route opens, so that the page finds the address there.
  imageUrl.set(url);
  if (platform::Router* router = m_host.router())
    platform::spawn("opening the own photo", router->toNamed(QStringLiteral("/BlankForImageProfile")));
}

// EditProfileCon::onInit() looks the field values up by these same keys, so a key has to change in
// both places. A column missing from the row becomes an invalid QVariant, which the edit page
// takes as an empty field.
QVariantMap ProfileCon::editArguments(const QJsonObject& row) {
  const auto value = [&row](const char* key) { return row.value(QLatin1String(key)).toVariant(); };
  QVariantMap arguments;
  arguments.insert(QStringLiteral("id"), value("users_id"));
  arguments.insert(QStringLiteral("name"), value("users_name"));
  arguments.insert(QStringLiteral("birth"), value("users_birth"));
  arguments.insert(QStringLiteral("hiring"), value("users_hiring"));
  arguments.insert(QStringLiteral("zone"), value("users_zone"));
  arguments.insert(QStringLiteral("users_adress"), value("users_adress"));
  arguments.insert(QStringLiteral("phone"), value("users_phone"));
  arguments.insert(QStringLiteral("email"), value("users_email"));
  arguments.insert(QStringLiteral("image"), textForm(row.value(QStringLiteral("users_image"))));
  return arguments;
}
