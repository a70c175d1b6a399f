#pragma once

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

class AppHost;
class MyService;

// The e-mail code check, for the e-mail the preference "email" holds (sign-up and sign-in's
// "Verify" write it before they open the screen).
//
// Opened with {"fromSignIn": true} (sign-in's "Verify"), it asks for a new code at once; from
// sign-up, whose request has just sent one, it does not. The code is checked by the backend
// alone. States: entering (otpError may hold "Invalid OTP") -> checking (isVerifying) -> entering
// again, or verified (isVerified), which stays. A resend may run beside any of them; each
// operation ends its own waiting state whatever the outcome of its request.
class OTPCon : public platform::Controller {
  Q_OBJECT
 public:
  OTPCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  MyService* service;
  bool isResending = false;
  bool isVerifying = false;
  QString otpError;
  bool isVerified = false;
  QString email;

  void onInit() override;

  // Asks the backend to mail a new code; completes when the request has ended. Never throws: a
  // failed request has told the user already.
  QCoro::Task<> resendOTP();
  // Has the backend check `code`; completes when the check has ended. Never throws.
  QCoro::Task<> verifyOTP(QString code);

 private:
  static QCoro::Task<> resend(QPointer<OTPCon> self);
  static QCoro::Task<> verify(QPointer<OTPCon> self, QString code);
  AppHost& m_host;
  QVariant m_arguments;
};
