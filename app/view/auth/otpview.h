#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class OTPCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/OTPView": the e-mail code check. The code area shows the code field (with the message of a
// refused code under it), a spinner while the code is checked, and once it is accepted the way back
// to sign-in; the resend row asks for a new code until then. The field keeps its characters while
// a code is checked, so that a refused one can be corrected box by box.
//
// Object names: "otpPage", "otpMessage", "codeField" (boxes "codeBox0".."codeBox4"), "otpError",
// "otpChecking", "otpVerified", "otpSignInButton", "resendRow", "resendButton", "resendSpinner".
class OTPView : public QWidget {
  Q_OBJECT
 public:
  OTPView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuildCode();
  void rebuildResend();
  QWidget* buildEntering();
  QWidget* buildVerified();
  QWidget* buildResend();

  AppHost& m_host;
  QPointer<OTPCon> m_controller;
  platform::Section* m_code = nullptr;
  platform::Section* m_resend = nullptr;
};
