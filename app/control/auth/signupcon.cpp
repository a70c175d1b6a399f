/*
 * Registers a new account and moves on to the e-mail code screen. The form is validated first,
 * then the network time is fetched as the creation stamp, and then the request is posted. Closing
 * the page before the post abandons the attempt, whereas an answer that arrives later is still
 * acted on as long as the host exists.
 */
#include "control/auth/signupcon.h"

#include "app_host.h"
#include "control/auth/auth_requests.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/timezone.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

SignUpCon::SignUpCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      email(this),
      password(this),
      conpassword(this),
      formKey(this),
      service(host.registry().find<MyService>()),
      m_host(host) {}

void SignUpCon::showPass() {
  hidePassword = !hidePassword;
  update();
}

QCoro::Task<> SignUpCon::signUpFunction() { return attempt(QPointer<SignUpCon>(this)); }

QCoro::Task<> SignUpCon::attempt(QPointer<SignUpCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Tested before the time query, so an incomplete form causes no network traffic.
  if (!self->formKey.validate()) {
    self->update();
    dialogWithoutBtn(*host, QStringLiteral("I think you forget some requirment"), QString(),
                     DialogKind::warning);
    co_return;
  }
  const QString creation = co_await timeNowForAction(*host);
  if (!self) co_return;
  // The e-mail as typed, kept apart from the page: it is what the backend mails the code to.
  const QString typed = self->email.text();
  const ApiRequest request = auth_requests::signUp(typed, self->password.text(), creation);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
  if (!reply) throw AppException(QStringLiteral("the sign-up got no answer"));
  // The host is tested and not the page: the account may exist by now, so the code screen should
  // open even if the form has gone. The local copy of the e-mail makes that possible.
  if (!host) co_return;
  if (!crud_detail::isSuccess(*reply)) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("The email exists. If you forget your password, return to the login "
                                    "page and click on 'Forgot password'."),
                     DialogKind::warning);
    co_return;
  }
  // Read back at once by the code screen; the store's file follows.
  platform::spawn("saving the e-mail to verify", Session(*host).setEmail(typed));
  // The router is null until the root is built; the e-mail is still stored in that case.
  if (platform::Router* router = host->router()) router->offAllNamed(QStringLiteral("/OTPView"));
}
