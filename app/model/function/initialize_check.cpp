/*
 * Runs the start-up checks in a spawned coroutine and races it against a timer: whichever
 * completes the shared ResultSlot first decides what initializeCheck does next, while the checks
 * themselves run on to their end. The approval check comes first, then the session-start request,
 * then the update check, and an exception in one skips those after it. The steps share one State,
 * through which they report an ended session and agree with afterMove on who shows the restart
 * dialog. The host can vanish during a wait, so it is looked up again afterwards.
 */
#include "model/function/initialize_check.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/myservice/session_requests.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/subscribe_to_topic.h"
#include "model/function/timezone.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/feedback/feedback.h"
#include "platform/state/result_slot.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/update/code_push.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <optional>

Q_LOGGING_CATEGORY(lcStartupCheck, "velmora.startup.check")

namespace {
platform::Notice updatingNotice() {
  platform::Notice notice;
  notice.tone = QStringLiteral("noHeader");
  notice.title = QStringLiteral("Updating...");
  notice.text = QStringLiteral("A new version of the app is being downloaded.");
  // The user cannot close this one; _checkForCodePushUpdate closes it through its handle when the
  // download ends.
  notice.dismissible = false;
  notice.busy = true;
  return notice;
}

platform::Notice completeNotice() {
  platform::Notice notice;
  notice.kind = platform::Notice::Kind::question;
  notice.tone = QStringLiteral("noHeader");
  notice.title = QStringLiteral("Update Complete");
  notice.text = QStringLiteral("The app needs to restart to apply the update.");
  notice.answers = QStringList{QStringLiteral("Restart Now")};
  // The dialog stays: a tap outside closes it and the patch applies at the next start.
  notice.closesOnAnswer = false;
  notice.look.insert(QStringLiteral("buttonName"), QStringLiteral("restartNow"));
  return notice;
}

platform::Notice updateErrorNotice(const QString& failure) {
  platform::Notice notice;
  notice.kind = platform::Notice::Kind::snackbar;
  notice.tone = QStringLiteral("error");
  notice.title = QStringLiteral("Update Error");
  notice.text = failure;
  notice.look.insert(QStringLiteral("durationMs"), 3000);
  notice.look.insert(QStringLiteral("edge"), QStringLiteral("top"));
  notice.look.insert(QStringLiteral("plain"), true);
  return notice;
}
}  // namespace

// The State lives on the heap under shared ownership because the spawned checks go on using it
// after this object is destroyed.
InitializeCheck::InitializeCheck(AppHost& host)
    : m_state(std::make_shared<State>(State{&host, host.registry().find<MyService>()})) {}

QCoro::Task<> InitializeCheck::initializeCheck() {
  std::shared_ptr<State> state = m_state;
  auto outcome = std::make_shared<platform::ResultSlot>();
  // The initialization runs on by itself: a time-out does not stop it.
  auto run = [](std::shared_ptr<State> s, std::shared_ptr<platform::ResultSlot> done) -> QCoro::Task<> {
    QString result = QStringLiteral("done");
    try {
      co_await _performInitialization(s);
    } catch (const std::exception& error) {
      qCInfo(lcStartupCheck) << "the start-up checks failed:" << error.what();
      result = QStringLiteral("failed");
    }
    // Reached after success and failure alike, so a failed check releases the waiting
    // initializeCheck at once instead of leaving it to the timer.
    done->complete(result);
  };
  // Both pointers go in as arguments, not captures: a coroutine keeps its parameters in its own
  // frame, while captures would live in the lambda object, which is gone once initializeCheck
  // returns on a time-out.
  platform::spawn("the start-up checks' initialization", run(state, outcome));
  // With the host as context object, the timer does not fire once the host is destroyed.
  QTimer::singleShot(state->host->config().startupLimitMs, state->host.data(),
                     [outcome] { outcome->complete(QStringLiteral("Initialization timed out")); });
  const QVariant result = co_await platform::awaitResult(outcome);
  if (result.toString() == QLatin1String("done")) co_return;
  // Both other results, "failed" and the time-out text, lead to the same move.
  qCInfo(lcStartupCheck).noquote() << result.toString();
  // An ended session keeps the user on the sign-in page with its message.
  if (!state->sessionEnded && state->host && state->host->router())
    state->host->router()->offAllNamed(QStringLiteral("/home"));
}

QCoro::Task<> InitializeCheck::checkThenMove(QPointer<AppHost> host, std::function<QCoro::Task<>()> ready) {
  if (!host) co_return;
  InitializeCheck check(*host);
  std::optional<QCoro::Task<>> preparing;
  // A QCoro::Task starts running as soon as it is called, so the preparation advances while the
  // checks are awaited; the co_await further down only collects its end.
  if (ready) preparing.emplace(ready());
  co_await check.initializeCheck();
  if (preparing) co_await std::move(*preparing);
  if (!host) co_return;
  // The session is read here, after the checks, so the target fits its present state. After a
  // time-out initializeCheck has already gone to "/home", and this move replaces that one.
  if (!check.sessionEnded() && host->router())
    host->router()->offAllNamed(Session(*host).logedIn() ? QStringLiteral("/home")
                                                         : QStringLiteral("/SignIn"));
  // Runs even when an ended session made the move unnecessary, so an update that was waiting is
  // still announced.
  check.afterMove();
  host->markStartupSettled();
}

void InitializeCheck::afterMove() {
  // From here on _checkForCodePushUpdate shows the restart dialog itself. Clearing updateReady
  // below keeps a second call from showing it again.
  m_state->moved = true;
  if (!m_state->updateReady) return;
  m_state->updateReady = false;
  if (m_state->host) showUpdateComplete(*m_state->host);
}

// To be called again after a co_await, before the host is used. Throwing instead of returning null
// ends the whole chain of checks, not just the current step.
AppHost& InitializeCheck::alive(const State& state) {
  if (!state.host) throw AppException(QStringLiteral("the application has closed"));
  return *state.host;
}

void InitializeCheck::showUpdateComplete(AppHost& host) {
  QPointer<AppHost> guard(&host);
  // Restarting is the platform's; this platform registers no handler for it, and the answer is
  // not read.
  host.feedback().tell(completeNotice(), [guard](int) {
    if (guard)
      guard->channels().invoke(engine::plugin_channels::kRestart, QStringLiteral("restartApp"), {},
                               [](engine::ChannelResult) {});
  });
}

QCoro::Task<> InitializeCheck::_performInitialization(std::shared_ptr<State> state) {
  // Read once, before the approval check: _initializeSendData is therefore called even when that
  // check has ended the session, and relies on its own test for an empty id.
  const bool signedIn = state->host && Session(*state->host).logedIn();
  if (signedIn) {
    co_await _checkUserApproved(state);
    co_await _initializeSendData(state);
  }
  co_await _checkForCodePushUpdate(state);
}

QCoro::Task<> InitializeCheck::_checkUserApproved(std::shared_ptr<State> state) {
  // A pointer rather than a reference, so that it can be fetched afresh after each wait.
  AppHost* host = &alive(*state);
  const ApiRequest request = session_requests::profile(Session(*host).id().textForm());
  // The verdict may come long after the start-up limit has let the user in; a late "inactive" still
  // ends the session, so the answer is not cut by the usual inactivity limit.
  CrudUpdate crud(*host);
  crud.waitForAnswerUpTo(host->config().approvalWaitMs);
  const std::optional<QJsonObject> reply = co_await crud.postData(request);
  if (!reply) throw AppException(QStringLiteral("the approval check got no reply"));
  host = &alive(*state);
  const QString status = reply->value(QLatin1String("status")).toString();
  // Missing parts do not fail: an empty "data" array yields an undefined value, which counts as
  // approved. With status "success", 0 and "0" end the session, while 1, "1", null or no flag at
  // all leave it alone.
  const QJsonValue approved =
      reply->value(QLatin1String("data")).toArray().first().toObject().value(QLatin1String("users_approved"));
  // A backend may send the flag as a number or as its digits; either 0 ends the session.
  const bool inactive =
      status == QLatin1String("success") &&
      ((approved.isDouble() && approved.toDouble() == 0) || approved.toString() == QLatin1String("0"));
  const bool removed = status == QLatin1String("fail");
  if (!inactive && !removed) co_return;

  // Set before the wait below, so that a time-out or checkThenMove resuming meanwhile already sees
  // it and does not lead the user away from the sign-in page.
  state->sessionEnded = true;
  setupUserNotifications(state->service, false);
  Session session(*host);
  co_await session.clear();
  host = &alive(*state);
  // The move comes before the dialog because replacing the page stack closes open dialogs, and the
  // explanation would go with them.
  if (host->router()) host->router()->offAllNamed(QStringLiteral("/SignIn"));
  dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                   inactive ? QStringLiteral("The account has been inactive")
                            : QStringLiteral("The account has been removed from the database."),
                   DialogKind::info);
}

QCoro::Task<> InitializeCheck::_initializeSendData(std::shared_ptr<State> state) {
  AppHost* host = &alive(*state);
  const QString id = Session(*host).id().orEmpty();
  if (id.isEmpty()) co_return;
  const QString date = co_await timeNow(*host);
  host = &alive(*state);
  const ApiRequest request = session_requests::sessionStart(date, QLatin1String(kVersion), id);
  // The reply is not looked at, so a backend that answers with a refusal does not hold back the
  // update check.
  co_await CrudUpdate(*host).postData(request);
}

QCoro::Task<> InitializeCheck::_checkForCodePushUpdate(std::shared_ptr<State> state) {
  AppHost* host = &alive(*state);
  const QString status = co_await host->updater().checkForUpdate();
  host = &alive(*state);
  // Any status other than "outdated" ends the check without telling the user.
  if (status != QLatin1String("outdated") || !host->router()) co_return;
  const platform::DialogHandle updating = host->feedback().tell(updatingNotice());
  // The error's own text form, even when it is empty: the user sees what the updater said.
  std::optional<QString> failure;
  try {
    co_await host->updater().update();
  } catch (const platform::UpdateError& error) {
    failure = error.text();
  }
  // The raw host pointer was fetched before the download and may be used only while the QPointer
  // is still set.
  if (!state->host) co_return;
  // Closes that dialog only: when the stack was replaced meanwhile, nothing else is closed.
  if (host->router()) host->router()->closeDialog(updating);
  if (!host->router()) co_return;
  if (!failure) {
    // Before the splash has moved, the dialog would be closed by that move, so only a flag is left
    // for afterMove to act on.
    if (state->moved)
      showUpdateComplete(*host);
    else
      state->updateReady = true;
    co_return;
  }
  // Unlike the restart dialog, the error does not wait for the move.
  host->feedback().tell(updateErrorNotice(*failure));
}
