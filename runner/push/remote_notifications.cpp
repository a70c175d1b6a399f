/*
 * Answers a registration request with a failure signal, sent from the event loop.
 */
#include "push/remote_notifications.h"

#include <QTimer>

RemoteNotifications::RemoteNotifications(QObject* parent) : QObject(parent) {}

void RemoteNotifications::registerForRemoteNotifications() {
  // With `this` as context, Qt drops the call if the object is destroyed first.
  QTimer::singleShot(0, this, [this] { emit didFailToRegister(QString::fromLatin1(kUnavailable)); });
}
