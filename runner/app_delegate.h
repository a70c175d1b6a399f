#pragma once

#include "push/push_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QGuiApplication;
class RemoteNotifications;

// The application's delegate: the callbacks of the application object, of the operating system's
// registration for remote notifications and of the push client. Every line it writes goes to the
// standard output; none shows a token's value.
class AppDelegate : public QObject, public MessagingDelegate {
  Q_OBJECT
 public:
  using Writer = std::function<void(const QString& line)>;

  // Becomes the delegate of `application`. `write` empty: one line on the standard output.
  AppDelegate(QGuiApplication& application, PushClient& push, RemoteNotifications& remote, Writer write = {},
              QObject* parent = nullptr);

  // Once launching has finished: configures the push client, becomes its delegate and asks to be
  // registered for remote notifications.
  void applicationDidFinishLaunching();

  // Hands the token to the push client and writes its size, never its bytes.
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
  void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& reason);
  // Says that a token came (or that the callback came without one), without its value.
  void messagingDidReceiveRegistrationToken(PushClient& messaging,
                                            const std::optional<QString>& token) override;

  // Closing the last window ends the application.
  bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
  // Qt restores no window state of its own, so there is none to keep safe; the answer stands for
  // what the desktop would be told.
  bool applicationSupportsSecureRestorableState() const { return true; }

  // "32 bytes": what a device token says about itself.
  static QString tokenDescription(const QByteArray& deviceToken);

 private:
  PushClient& m_push;
  RemoteNotifications& m_remote;
  Writer m_write;
};
