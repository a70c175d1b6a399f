#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The operating system's registration for remote notifications. The answer always comes later, on
// the event loop: a device token, or the reason it failed.
class RemoteNotifications : public QObject {
  Q_OBJECT
 public:
  // Why registration fails on this desktop, which has no remote notification service.
  static constexpr const char* kUnavailable = "remote notifications are not available on this platform";

  explicit RemoteNotifications(QObject* parent = nullptr);

  // Fails with kUnavailable; a scripted platform in tests answers otherwise.
  virtual void registerForRemoteNotifications();

 signals:
  void didRegister(const QByteArray& deviceToken);
  void didFailToRegister(const QString& reason);
};
