#pragma once

#include <QList>
#include <QString>

// The contact form of the Settings tab.
namespace demo {

// A message sent through contact/contactus.php.
struct DemoContactMessage {
  QString toEmail;
  QString message;
  QString userId;
  QString userName;
  QString type;
};

// What was sent through the contact form during the run.
struct ContactMessages {
  QList<DemoContactMessage> list;
};

}  // namespace demo
