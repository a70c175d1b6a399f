/*
 * Ties the application to push notifications. Launching configures the push client, makes this
 * object its delegate and asks for remote registration; the answer arrives through the signals
 * connected in the constructor. A device token is passed on to the push client, while a failure is
 * only reported. Reports go out as single lines through a writer the caller may replace, and they
 * leave out the tokens themselves.
 */
#include "app_delegate.h"

#include "push/remote_notifications.h"

#include <QGuiApplication>

#include <cstdio>

namespace {
void writeToStandardOutput(const QString& line) {
  std::fputs(line.toLocal8Bit().append('\n').constData(), stdout);
  // Output to a pipe or file is buffered in blocks; without the flush a line could stay unseen
  // until the program ends.
  std::fflush(stdout);
}
}  // namespace

AppDelegate::AppDelegate(QGuiApplication& application, PushClient& push, RemoteNotifications& remote,
                         Writer write, QObject* parent)
    : QObject(parent),
      m_push(push),
      m_remote(remote),
      m_write(write ? std::move(write) : writeToStandardOutput) {
  application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
  connect(&m_remote, &RemoteNotifications::didRegister, this,
          &AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken);
  connect(&m_remote, &RemoteNotifications::didFailToRegister, this,
          &AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError);
}

void AppDelegate::applicationDidFinishLaunching() {
  m_push.configure();
  m_push.setDelegate(this);
  m_remote.registerForRemoteNotifications();
}

// Gives the length alone: a 32-byte token reads "32 bytes".
QString AppDelegate::tokenDescription(const QByteArray& deviceToken) {
  return QStringLiteral("%1 bytes").arg(deviceToken.size());
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
  m_push.setApnsToken(deviceToken);
  m_write(QStringLiteral("APNs Token: ") + tokenDescription(deviceToken));
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& reason) {
  m_write(QStringLiteral("Failed to register for remote notifications: ") + reason);
}

void AppDelegate::messagingDidReceiveRegistrationToken(PushClient&, const std::optional<QString>&) {
  m_write(QStringLiteral("Push registration token received"));
}
