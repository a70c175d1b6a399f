#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppHost;
class QLineEdit;
class QToolButton;
class SignUpCon;
namespace platform {
class PageContext;
}

// "/NewSignUp": the accent header, the e-mail, the password and its confirmation, "Sign Up", and
// the way back to sign-in. One eye shows or hides both passwords. The back gesture asks before
// leaving the application.
//
// Object names: "signUpPage", "emailField", "passwordField", "confirmPasswordField",
// "showPasswordButton", "showConfirmPasswordButton", "signUpButton", "toSignInButton".
class NewSignUp : public QWidget {
  Q_OBJECT
 public:
  NewSignUp(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void showHidden();
  QPointer<SignUpCon> m_controller;
  QList<QPointer<QLineEdit>> m_passwords;
  QList<QToolButton*> m_eyes;
};
