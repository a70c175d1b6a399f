#pragma once

#include "control/crud/api_request.h"

// The account pages' calls of the backend, each with its fields in the order they are sent. Every
// one addresses the database "users".
namespace auth_requests {

// auth/new_sign_in.php: "email", "password".
ApiRequest signIn(const QString& email, const QString& password);

// auth/signup.php: "email", "password" (both as typed), "creation" (network time).
ApiRequest signUp(const QString& email, const QString& password, const QString& creation);

// auth/resend_code.php: "email", to which a new code is mailed.
ApiRequest resendCode(const QString& email);

// auth/submit_otp.php: "email", "otp" (the code as typed).
ApiRequest submitOtp(const QString& email, const QString& otp);

// auth/returnpassword.php: "email", to which the account's password is mailed.
ApiRequest returnPassword(const QString& email);

// The personal information of a new account, field by field as auth/update_info.php takes it.
struct PersonalInfo {
  QString id;  // the account's, as sign-in's "Update" stored it
  QString username;
  QString birth;
  QString hiring;
  QString position;
  QString zone;  // the chosen zones joined by ", "
  QString phone;
  QString adress;
  QString creation;  // network time
};
// auth/update_info.php: the nine fields of PersonalInfo in its order; the photo goes with them as
// the file part "image" (an upload of CrudUpdate::uploadImage).
ApiRequest updateInfo(const PersonalInfo& info);

}  // namespace auth_requests
