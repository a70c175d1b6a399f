/*
 * Fetches the users of one zone and publishes them through public fields, followed by update().
 * onInit settles the zone and title before it spawns getData, because the request is built from
 * the zone. The load itself is a static coroutine holding a QPointer, so it can outlive the page
 * and tests the pointer again once its wait is over.
 */
#include "control/report/databaseadmincon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/report/database_requests.h"
#include "model/class/json_text.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDatabaseAdmin, "velmora.report.users")

DatabaseAdminCon::DatabaseAdminCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent), m_host(host), m_arguments(std::move(arguments)) {}

// A long list of users is freed on a worker when the page goes.
DatabaseAdminCon::~DatabaseAdminCon() { platform::releaseInBackground(std::move(users)); }

void DatabaseAdminCon::onInit() {
  platform::Controller::onInit();
  // Only absent or null arguments select the session's zone: a map without "zone" gives an empty
  // zone and an empty title.
  if (m_arguments.isValid() && !m_arguments.isNull()) {
    zone = m_arguments.toMap().value(QStringLiteral("zone")).toString();
    title = zone;
  } else {
    zone = Session(m_host).zone().textForm();
    title = QStringLiteral("Data Analysis");
  }
  platform::spawn("loading the users of a zone", getData());
}

QCoro::Task<> DatabaseAdminCon::getData() { return load(QPointer<DatabaseAdminCon>(this)); }

QCoro::Task<> DatabaseAdminCon::load(QPointer<DatabaseAdminCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = database_requests::usersOfZone(self->zone);
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<UserModel>> result =
        co_await crud.newfetchDataWithModelAndList<UserModel>(request, &UserModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      self->users = std::move(result.value());
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    qCInfo(lcDatabaseAdmin) << "the users of a zone were not loaded:" << error.what();
  }
  // Reached after a success, a failure and an exception alike. The pointer is tested again because
  // the page may also go before an exception arrives.
  if (self) self->update();
}
