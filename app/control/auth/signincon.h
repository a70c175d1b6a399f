#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;
class MyService;

// The sign-in form: the typed e-mail and password and the attempt itself.
//
// An attempt: network time first (the session's entry time; none: "No Internet"), then the form,
// then the post; the reply decides in this order: wrong credentials, not activated, e-mail not
// verified ("Verify"), personal information missing ("Update"), else the session is written and,
// once it is saved, "/home" opens. A row value that is not a text, a number or null fails the
// attempt with nothing written; a session that cannot be saved is reported and not signed in.
class SignInCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit SignInCon(AppHost& host, QObject* parent = nullptr);

  TextController email;
  TextController password;
  bool hidePassword = true;
  FormState formKey;
  MyService* service;

  void showPass();
  // Completes when the attempt has ended; throws when it failed (the button shows it).
  QCoro::Task<> signIn();

 private:
  static QCoro::Task<> attempt(QPointer<SignInCon> self);
  AppHost& m_host;
};
