#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppHost;
class QLabel;
class QLineEdit;
class QScrollArea;
class SignInCon;
struct ShownPicture;
namespace platform {
class PageContext;
}

// "/SignIn": the accent header, the e-mail and password fields, "Sign in", and the ways to the
// password reminder and the sign-up. The back gesture asks before leaving the application.
class SignIn : public QWidget {
  Q_OBJECT
 public:
  SignIn(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QPointer<SignInCon> m_controller;
  QLineEdit* m_password = nullptr;
};

// The accent header panel with its wave, shared by the sign-in and sign-up pages.
QWidget* signHeader(const QString& first, const QString& second);
// The pictures the header shows, at their shown height.
QList<ShownPicture> signInPictures();
// The title under the header, centred, in the header's family.
QLabel* signTitle(const QString& text, const QString& objectName);
// The page's scrolling column, `form` held to the readable width.
QScrollArea* signScroll(QWidget* form, const QString& objectName);
