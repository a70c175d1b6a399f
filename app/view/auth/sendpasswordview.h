#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SendPasswordCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/SendPasswordView", opened on top of sign-in: the e-mail to mail the password to, "Send
// Password", and once the backend has taken the request the advice and the way back to sign-in.
// The app bar's back button and the back gesture close the page.
//
// Object names: "sendPasswordPage", "emailField", "sendPasswordButton", "sentPanel", "sentText",
// "sentSignInButton".
class SendPasswordView : public QWidget {
  Q_OBJECT
 public:
  SendPasswordView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuildSent();

  AppHost& m_host;
  QPointer<SendPasswordCon> m_controller;
  platform::Section* m_sent = nullptr;
};
