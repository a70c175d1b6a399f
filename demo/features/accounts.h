#pragma once

#include <QList>
#include <QString>

// The accounts: sign-in, the user's profile, the start of a session and the users of the firm.
namespace demo {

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

}  // namespace demo
