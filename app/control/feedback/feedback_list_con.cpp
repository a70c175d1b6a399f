/*
 * Loads a list of feedback posts and keeps it current, leaving the choice of posts to the derived
 * class through listRequest. The start hook reads the session, opens the gate that fetch checks,
 * and starts the first load; a form that returns "done" starts another. Records that are replaced,
 * or that arrive after the page has gone, are handed to a worker to be freed. Posting an action is
 * separate from the list's state, and the derived class acts on the outcome.
 */
#include "control/feedback/feedback_list_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/feedback/feedback_requests.h"
#include "control/myservice/session.h"
#include "model/function/download_and_open.h"

#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeedbackList, "velmora.feedback.list")

FeedbackListCon::FeedbackListCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

// A board of tens of thousands of posts is freed on a worker when the page goes.
FeedbackListCon::~FeedbackListCon() { platform::releaseInBackground(std::move(feedbacks)); }

void FeedbackListCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  const SessionText id = session.id();
  const SessionText name = session.username();
  if (!id || !name) {
    qCWarning(lcFeedbackList) << "the session has no id or user name: no feedback is loaded";
    return;
  }
  userID = *id;
  userName = *name;
  // Must come before the fetch, which returns at once while this is false. The user's id is set
  // earlier still, since listRequest may need it.
  m_ready = true;
  platform::spawn("loading the feedback", fetchFeedback());
}

QCoro::Task<> FeedbackListCon::fetchFeedback() { return fetch(Self(this)); }

QCoro::Task<> FeedbackListCon::fetch(Self self) {
  if (!self || !self->m_ready) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  // Built before the wait, while the object whose virtual method makes it is known to exist.
  const ApiRequest request = self->listRequest();
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<FeedbackModel>> result =
        co_await crud.newfetchDataWithModelAndList<FeedbackModel>(request, &FeedbackModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      // The records already held are left in place; the status alone tells of the failure.
      self->statusRequest = result.failure();
    } else {
      // The new records take the place of the old in one step, and the old ones go to the worker.
      platform::releaseInBackground(std::exchange(self->feedbacks, std::move(result.value())));
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    // Out of reach: the request layer has told the user; the list keeps waiting.
    qCInfo(lcFeedbackList) << "the feedback was not loaded:" << error.what();
  }
  // Reached after an exception too, where the status is still loading.
  if (self) self->update();
}

QCoro::Task<> FeedbackListCon::openForm(QVariant arguments) { return form(Self(this), std::move(arguments)); }

QCoro::Task<> FeedbackListCon::form(Self self, QVariant arguments) {
  if (!self || !self->m_host.router()) co_return;
  const QVariant result = co_await self->m_host.router()->toNamed(QStringLiteral("FeedbackForm"), arguments);
  // Any other result, such as none when the user goes back, leaves the list as it is without a
  // request.
  if (self && result.toString() == QLatin1String("done")) co_await fetch(self);
}

// Needs the host and no list, so the action finishes even if the page goes; the caller checks its
// own pointer afterwards.
QCoro::Task<FeedbackListCon::Outcome> FeedbackListCon::post(QPointer<AppHost> host, ApiRequest request) {
  try {
    const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
    // A missing reply counts as refused, like one without success.
    co_return reply&& crud_detail::isSuccess(*reply) ? Outcome::done : Outcome::refused;
  } catch (const std::exception& error) {
    qCInfo(lcFeedbackList) << "a feedback action was not sent:" << error.what();
  }
  co_return Outcome::unreached;
}

QCoro::Task<> FeedbackListCon::downloadAndOpenFile(QString fileName) {
  // The marks and the progress value are passed by address, so the guarded pointer to their owner
  // goes with them.
  return openWithMarks(m_host, QPointer<platform::Controller>(this), &downloadMarks, &downloadProgress,
                       QString::fromLatin1(feedback_requests::kFolder), std::move(fileName));
}
