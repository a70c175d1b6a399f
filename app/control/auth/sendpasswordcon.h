#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;

// The password reminder: the backend mails the account's password to the e-mail given (sent in
// lower case). "success" shows the advice and the way back to sign-in; any other "status" says the
// e-mail was not found and keeps the page, so that the user may correct it and send again. A reply
// without a status, or no reply, fails the request.
class SendPasswordCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit SendPasswordCon(AppHost& host, QObject* parent = nullptr);

  TextController email;
  FormState formKey;
  bool isSent = false;

  // Completes when the request has ended; throws when it failed (the button shows it).
  QCoro::Task<> sendPassword();

 private:
  static QCoro::Task<> send(QPointer<SendPasswordCon> self);
  AppHost& m_host;
};
