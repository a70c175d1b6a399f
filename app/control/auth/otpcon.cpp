/*
 * Runs the two requests of the e-mail code screen, sending a new code and checking a typed one,
 * and publishes their progress through public flags followed by update(). Both run as static
 * coroutines that hold the controller by QPointer, because the screen may close while a request is
 * under way. Each raises its flag before the await and lowers it afterwards if the controller
 * still exists.
 */
#include "control/auth/otpcon.h"

#include "app_host.h"
#include "control/auth/auth_requests.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"

#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOtp, "velmora.auth.otp")

OTPCon::OTPCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      service(host.registry().find<MyService>()),
      m_host(host),
      m_arguments(std::move(arguments)) {}

void OTPCon::onInit() {
  platform::Controller::onInit();
  email = Session(m_host).email().orEmpty();
  const QVariant fromSignIn = m_arguments.toMap().value(QStringLiteral("fromSignIn"));
  // Only a real boolean counts: the text "true" or the number 1 asks for nothing, and missing
  // arguments give an empty map and so no request either.
  if (fromSignIn.typeId() == QMetaType::Bool && fromSignIn.toBool())
    platform::spawn("asking for a new e-mail code", resendOTP());
}

QCoro::Task<> OTPCon::resendOTP() { return resend(QPointer<OTPCon>(this)); }

QCoro::Task<> OTPCon::resend(QPointer<OTPCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isResending = true;
  self->update();
  const ApiRequest request = auth_requests::resendCode(self->email);
  try {
    // The answer tells nothing the screen shows.
    co_await CrudUpdate(*host).postData(request);
  } catch (const std::exception& error) {
    // Swallowed so that control reaches the lines that lower isResending; otherwise the screen
    // would go on waiting.
    qCInfo(lcOtp) << "no new code was asked for:" << error.what();
  }
  if (!self) co_return;
  self->isResending = false;
  self->update();
}

QCoro::Task<> OTPCon::verifyOTP(QString code) { return verify(QPointer<OTPCon>(this), std::move(code)); }

QCoro::Task<> OTPCon::verify(QPointer<OTPCon> self, QString code) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isVerifying = true;
  self->update();
  const ApiRequest request = auth_requests::submitOtp(self->email, code);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await CrudUpdate(*host).postData(request);
  } catch (const std::exception& error) {
    // The request helper has told the user; the message under the field stays as it was.
    qCInfo(lcOtp) << "the code was not checked:" << error.what();
  }
  // The controller may have been destroyed during the await, so no member may be touched before
  // this test.
  if (!self) co_return;
  // With no reply, neither branch runs: otpError and isVerified keep their values, because a
  // failed request says nothing about the code.
  if (reply && crud_detail::isSuccess(*reply)) {
    self->otpError.clear();
    self->isVerified = true;
  } else if (reply) {
    self->otpError = QStringLiteral("Invalid OTP");
  }
  self->isVerifying = false;
  self->update();
}
