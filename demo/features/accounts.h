#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The accounts: sign-in, the way in of a new account (sign-up, the e-mail code, the password
// reminder, the personal information), the user's profile with its corrections, the start of a
// session, the users of the firm and their management (activation, deactivation, deletion, role
// changes).
namespace demo {

// The one e-mail code the demo accepts: it "mails" no other to any account.
inline const QString kEmailCode = QStringLiteral("24680");

// What auth/enter.php logs when a session starts.
struct DemoSessionStart {
  QString date;
  QString version;
  QString userId;
};

// What the accounts keep of the run.
struct SessionStarts {
  QList<DemoSessionStart> list;
};

// The mail the demo would have sent, by address, in order.
struct SentMail {
  QStringList codes;      // a new e-mail code (sign-up, resend)
  QStringList passwords;  // the password reminder
};

}  // namespace demo
