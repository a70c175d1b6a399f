#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// The error code of a call that reached no plugin: no handler on the channel, or a handler that does
// not know the method.
inline const QString kNoHandler = QStringLiteral("no handler");

// What a plugin answered: a value, or an error with a code and a message.
struct ChannelResult {
  bool ok = false;
  QVariant value;
  QString errorCode;
  QString errorMessage;

  static ChannelResult success(QVariant value);
  static ChannelResult failure(QString code, QString message);
  bool isNoHandler() const { return !ok && errorCode == kNoHandler; }
};

// The answering side of one call. Copies share one answer; the first answer counts and later ones are
// dropped. A call whose every handle is gone without an answer fails with "no reply".
class ChannelReply {
 public:
  void success(const QVariant& value = {}) const;
  void error(const QString& code, const QString& message) const;
  void notImplemented() const;

 private:
  friend class Channels;
  struct State;
  explicit ChannelReply(std::shared_ptr<State> state) : m_state(std::move(state)) {}
  std::shared_ptr<State> m_state;
};

using MethodHandler =
    std::function<void(const QString& method, const QVariant& arguments, const ChannelReply& reply)>;

// Named method channels between the application logic and the runner's native plugins. A call is
// delivered to its handler on a later turn of the event loop, and its answer reaches the caller on a
// later turn again, always on the thread of this object.
class Channels : public QObject {
  Q_OBJECT
 public:
  explicit Channels(QObject* parent = nullptr);

  // Registers (or replaces) the handler of a channel; an empty handler removes it.
  void setHandler(const QString& channel, MethodHandler handler);
  bool hasHandler(const QString& channel) const;

  void invoke(const QString& channel, const QString& method, const QVariant& arguments,
              std::function<void(ChannelResult)> done);

  class CallAwaiter;
  // The awaitable form of invoke(); arguments are copied, so temporaries are safe.
  CallAwaiter call(QString channel, QString method, QVariant arguments = {});

 private:
  QHash<QString, MethodHandler> m_handlers;
};

class Channels::CallAwaiter {
 public:
  CallAwaiter(Channels* channels, QString channel, QString method, QVariant arguments)
      : m_channels(channels),
        m_channel(std::move(channel)),
        m_method(std::move(method)),
        m_arguments(std::move(arguments)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    m_channels->invoke(m_channel, m_method, m_arguments, [this, handle](ChannelResult result) {
      m_result = std::move(result);
      handle.resume();
    });
  }
  ChannelResult await_resume() { return std::move(m_result); }

 private:
  Channels* m_channels;
  QString m_channel;
  QString m_method;
  QVariant m_arguments;
  ChannelResult m_result;
};

}  // namespace engine
