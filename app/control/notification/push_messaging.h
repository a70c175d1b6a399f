#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class AppHost;

// The push-messaging client: asks the runner's push plugin to subscribe the device to a topic or
// unsubscribe it. The application pulls its notifications from the backend, so nothing here waits
// for or reads the outcome; failures are only logged. Initialised once per run, on first use.
class PushMessaging : public QObject {
  Q_OBJECT
 public:
  explicit PushMessaging(AppHost& host, QObject* parent = nullptr);

  // The one client of the run, registered for the whole run on first use, whatever page asks.
  static PushMessaging& of(AppHost& host);

  void subscribeToTopic(const QString& topic);
  void unsubscribeFromTopic(const QString& topic);

 private:
  void ensureInitialised();
  void send(const QString& method, const QString& topic);
  AppHost& m_host;
  bool m_initialised = false;
};
