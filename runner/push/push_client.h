#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class PushClient;

// Told by the push client when it has a registration token for this device (or learnt that it has
// none: the token may be missing).
class MessagingDelegate {
 public:
  virtual ~MessagingDelegate() = default;
  virtual void messagingDidReceiveRegistrationToken(PushClient& messaging,
                                                    const std::optional<QString>& token) = 0;
};

// The push service's client, one for the run. This desktop has no push service: the client keeps its
// default app and the device token it is handed, and asks no service for a registration token, so
// its delegate hears of one only from a client that has one to report (a scripted one in tests).
class PushClient : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kDefaultAppName = "[DEFAULT]";

  explicit PushClient(QObject* parent = nullptr);

  // Makes the default app; a second call keeps the first.
  void configure();
  bool isConfigured() const { return m_configured; }

  void setDelegate(MessagingDelegate* delegate) { m_delegate = delegate; }
  MessagingDelegate* delegate() const { return m_delegate; }

  // The device token the operating system gave for remote notifications.
  virtual void setApnsToken(const QByteArray& token) { m_apnsToken = token; }
  const QByteArray& apnsToken() const { return m_apnsToken; }

 protected:
  // Hands a registration token (or its absence) to the delegate, if there is one.
  void reportRegistrationToken(const std::optional<QString>& token);

 private:
  bool m_configured = false;
  MessagingDelegate* m_delegate = nullptr;
  QByteArray m_apnsToken;
};
