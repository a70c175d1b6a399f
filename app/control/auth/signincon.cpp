/*
 * Carries one sign-in attempt from the typed credentials to a saved session and the home page. The
 * attempt is a chain of early exits: each refusal shows its dialog and returns, while a reply that
 * cannot be used throws to whoever awaits signIn(). After each await the coroutine tests a
 * QPointer before going on, since the page or the application may have closed meanwhile. The
 * dialog buttons run after the attempt has ended, so they capture the host and the row value they
 * need rather than the controller.
 */
#include "control/auth/signincon.h"

#include "app_host.h"
#include "control/auth/auth_requests.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/myservice/session_row.h"
#include "model/class/json_text.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/page_actions.h"
#include "model/function/subscribe_to_topic.h"
#include "model/function/timezone.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>
#include <QPointer>

namespace {
// A row value that no session key can take fails the attempt as a failed request does, before
// anything is written.
QString requiredSessionValue(const QJsonObject& row, const char* key) {
  // An empty result means the value has a type the session cannot store; the exception names the
  // key, not the value.
  const std::optional<QString> value = sessionValue(row, key, QStringLiteral("null"));
  if (!value)
    throw AppException(QStringLiteral("the sign-in reply holds a %1 that is not a text or a number")
                           .arg(QLatin1String(key)));
  return *value;
}

// Built outside the coroutine: GCC 12 mishandles some brace initialisers in coroutine bodies.
DialogWithBtnOptions verifyOptions() {
  DialogWithBtnOptions options;
  options.desc =
      QStringLiteral("Your email address has not yet been verified. Please verify your email address.");
  return options;
}

const QString kNotSaved = QStringLiteral(
    "The sign-in could not be saved on this device, so you are not signed in. Please try again.");

DialogWithBtnOptions updateOptions() {
  DialogWithBtnOptions options;
  options.desc =
      QStringLiteral("You have another step to use the Velmora system. Please update your information.");
  return options;
}
}  // namespace

SignInCon::SignInCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      email(this),
      password(this),
      formKey(this),
      service(host.registry().find<MyService>()),
      m_host(host) {}

void SignInCon::showPass() {
  hidePassword = !hidePassword;
  update();
}

QCoro::Task<> SignInCon::signIn() { return attempt(QPointer<SignInCon>(this)); }

QCoro::Task<> SignInCon::attempt(QPointer<SignInCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const QString entryTime = co_await timeNowForAction(*host);
  if (!self) co_return;
  // Validation follows the time query, and no await lies between it and reading the fields, so the
  // text that was checked is the text that is posted.
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("I think you forget some requirement"), QString(),
                     DialogKind::warning);
    co_return;
  }
  const ApiRequest request = auth_requests::signIn(self->email.text(), self->password.text());
  const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
  if (!reply) throw AppException(QStringLiteral("the sign-in got no reply"));
  // Leaving the page during the request drops the answer: no dialog appears and no session is
  // written.
  if (!self) co_return;

  const QString status = reply->value(QLatin1String("status")).toString();
  // A missing "data", one that is not an array, or an empty array all end as an empty row here
  // instead of an error; the users_id test further down rejects such a row before a session is
  // written.
  const QJsonObject row = reply->value(QLatin1String("data")).toArray().first().toObject();
  if (status == QLatin1String("failure")) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("The email or password is either incorrect"), DialogKind::error);
    co_return;
  }
  if (status == QLatin1String("not approved")) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"), QStringLiteral("This account is not activated."),
                     DialogKind::info);
    co_return;
  }
  // Only the exact text "No" stops the attempt; a missing flag reads as an empty string and
  // passes. The order matters when both flags are "No": the user is offered "Verify" now, and
  // "Update" can come up only on a later attempt, once otp_approved has changed.
  if (reply->value(QLatin1String("otp_approved")).toString() == QLatin1String("No")) {
    // Read before the dialog opens, so an unusable value fails the attempt instead of surfacing
    // when the button is pressed.
    const QString email = requiredSessionValue(row, "users_email");
    dialogWithBtn(
        *host, DialogKind::info, QStringLiteral("Attention !!"), QStringLiteral("Later"),
        [host] {
          if (host) closeAllSnackbarsAction(*host);
        },
        QStringLiteral("Verify"),
        [host, email] {
          // The dialog can stay open after this coroutine has ended, so the host is tested again
          // at the press.
          if (!host) return;
          // Started before the navigation because OTPCon::onInit() reads the stored e-mail as the
          // code screen opens.
          platform::spawn("saving the e-mail to verify", Session(*host).setEmail(email));
          host->router()->offAllNamed(QStringLiteral("/OTPView"),
                                      QVariantMap{{QStringLiteral("fromSignIn"), true}});
        },
        verifyOptions());
    co_return;
  }
  if (reply->value(QLatin1String("info_updated")).toString() == QLatin1String("No")) {
    const QString id = requiredSessionValue(row, "users_id");
    dialogWithBtn(
        *host, DialogKind::info, QStringLiteral("Attention !!"), QStringLiteral("Later"),
        [host] {
          if (host) closeAllSnackbarsAction(*host);
        },
        QStringLiteral("Update"),
        [host, id] {
          if (!host) return;
          // The update page's send() takes the account id from the session, so it is stored before
          // that page opens.
          platform::spawn("saving the id to update", Session(*host).setId(id));
          host->router()->offAllNamed(QStringLiteral("/UpdateInfoView"));
        },
        updateOptions());
    co_return;
  }
  // Only a reply that names the account counts: without a first row holding its id there is no
  // session to write, and the attempt fails as any failed request does.
  const QJsonValue id = row.value(QLatin1String("users_id"));
  // Tested apart from requiredSessionValue(), which accepts a null and would let a row without a
  // usable id through.
  if (id.isUndefined() || id.isNull())
    throw AppException(QStringLiteral("the sign-in reply names no account"));
  const QString userId = requiredSessionValue(row, "users_id");
  // The whole row is converted before saveUser() runs, so a bad value throws while the stored
  // session is still untouched.
  const std::optional<SessionRow> session = SessionRow::read(row);
  if (!session) throw AppException(QStringLiteral("the sign-in reply holds a value no session key takes"));
  // The session counts only once it is saved: a store that cannot be written (a read-only or full
  // folder) would otherwise open home now and the sign-in page again at the next start.
  Session store(*host);
  const bool saved = co_await store.saveUser(*session, entryTime, userId);
  // Only the host is tested from here on: the session may already be saved, and nothing below uses
  // the controller, so the sign-in completes even if the form has gone.
  if (!host) co_return;
  if (!saved) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"), kNotSaved, DialogKind::error);
    // The dialog tells the user; the exception tells the awaiting caller that the attempt failed,
    // so both are needed.
    throw AppException(QStringLiteral("the session was not saved"));
  }
  setupUserNotifications(host->registry().find<MyService>(), true);
  if (host->router()) host->router()->offAllNamed(QStringLiteral("/home"));
}
