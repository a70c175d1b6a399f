#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;
class MyService;

// The sign-up form: the e-mail, the chosen password and the password typed again.
//
// An attempt: the form (nothing is posted while a field refuses its value), then network time, then
// the post. "success": the e-mail is kept as typed (the code screen reads it) and the code screen
// replaces the stack, without asking for another code (the backend has just sent one). Any other
// "status": the e-mail exists. A reply without a status, or no reply, fails the attempt.
class SignUpCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit SignUpCon(AppHost& host, QObject* parent = nullptr);

  TextController email;
  TextController password;
  TextController conpassword;
  bool hidePassword = true;  // both password fields
  FormState formKey;
  MyService* service;

  void showPass();
  // Completes when the attempt has ended; throws when it failed (the button shows it).
  QCoro::Task<> signUpFunction();

 private:
  static QCoro::Task<> attempt(QPointer<SignUpCon> self);
  AppHost& m_host;
};
