#include "control/needs/needs_request_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/needs/needs_requests.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/noinernet.h"
#include "model/function/send_notification_class.h"
#include "model/function/snackexception.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNeeds, "velmora.report.needs")

const QString NeedsRequestCon::kMedicalRep = QStringLiteral("Medical Rep.");

NeedsRequestCon::NeedsRequestCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

// The help requests run to tens of thousands: they are freed on a worker when the page goes.
NeedsRequestCon::~NeedsRequestCon() { platform::releaseInBackground(std::move(needs)); }

void NeedsRequestCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the help requests", getData());
}

QCoro::Task<> NeedsRequestCon::getData() { return load(Self(this)); }

QCoro::Task<> NeedsRequestCon::load(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const Session session(*host);
  const SessionText id = session.id();
  if (!id) {
    // Signed out meanwhile: there is no side to show.
    qCWarning(lcNeeds) << "no user id in the session, no help requests loaded";
    self->statusRequest = StatusRequest::fail;
    self->update();
    co_return;
  }
  self->userTopic = QStringLiteral("user") + *id;
  self->userPosition = session.position().orEmpty();
  self->userName = session.username().orEmpty();
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = self->isRepresentative() ? needs_requests::raisedBy(self->userName)
                                                      : needs_requests::addressedTo(self->userTopic);
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<NeedsModel>> result =
        co_await crud.newfetchDataWithModelAndList<NeedsModel>(request, &NeedsModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      platform::releaseInBackground(std::exchange(self->needs, std::move(result.value())));
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    // Out of reach: the request layer has told the user, and the page keeps waiting.
    qCInfo(lcNeeds) << "the help requests were not loaded:" << error.what();
  }
  if (self) self->update();
}

QCoro::Task<> NeedsRequestCon::needsDone(QString notificationId) {
  return markDone(Self(this), std::move(notificationId));
}

QCoro::Task<> NeedsRequestCon::markDone(Self self, QString notificationId) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The list post that reports every outcome as a kind: the offline dialog is the only notice of
  // the request layer, and every other failure reads as the one snackbar below.
  Crud crud(*host);
  const RequestResult<QJsonObject> reply = co_await crud.postData(needs_requests::markDone(notificationId));
  AppHost::alive(host);
  if (reply.isFailure() && reply.failure() == StatusRequest::serverfailure) {
    noInernet(*host);
  } else if (!reply.isFailure() && crud_detail::isSuccess(reply.value())) {
    dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("Thank you for helping"),
                     DialogKind::success);
    if (self) co_await load(self);
  } else {
    snackException(*host, QStringLiteral("There are some error, please try again"));
  }
  if (self) self->update();
}

std::optional<QString> NeedsRequestCon::leaderId(const NeedsModel& request) {
  const QString prefix = QStringLiteral("user");
  if (!request.notificationTopic || !request.notificationTopic->startsWith(prefix)) return std::nullopt;
  const QString id = request.notificationTopic->mid(prefix.size()).trimmed();
  if (id.isEmpty()) return std::nullopt;
  return id;
}

QCoro::Task<> NeedsRequestCon::sendReminder(NeedsModel request) {
  return remind(Self(this), std::move(request));
}

QCoro::Task<> NeedsRequestCon::remind(Self self, NeedsModel request) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<QString> leader = leaderId(request);
  if (!leader) {
    // A reminder must reach the topic the request went to; without one it would go nowhere useful.
    qCWarning(lcNeeds) << "a help request without a user topic, no reminder sent";
    snackException(*host, QStringLiteral("There is an error, please try again"));
    co_return;
  }
  const QString title = QStringLiteral("Reminder for Help");
  const QString body = self->userName + QStringLiteral(" is sending you a reminder about help");
  const QString content = request.notificationContent.value_or(QString());
  try {
    SendNotificationService service(*host);
    co_await service.sendForByUserID(title, body, *leader, content);
  } catch (const std::exception& error) {
    // The request layer has told the user; no success is shown.
    qCInfo(lcNeeds) << "the reminder was not sent:" << error.what();
    co_return;
  }
  AppHost::alive(host);
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("Reminder has been successfully sent."),
                   DialogKind::success);
}
