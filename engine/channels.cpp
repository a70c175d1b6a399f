/*
 * Carries calls from the application logic to named handlers and their answers back, each way
 * through the event loop. invoke() wraps the caller's callback in a shared State and queues the
 * delivery; the handler answers through a ChannelReply, whose State queues the callback in turn.
 * Neither handler nor callback thus runs inside the call that triggered it.
 */
#include "engine/channels.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcChannels, "velmora.engine.channels")

namespace engine {

ChannelResult ChannelResult::success(QVariant value) {
  ChannelResult r;
  r.ok = true;
  r.value = std::move(value);
  return r;
}

ChannelResult ChannelResult::failure(QString code, QString message) {
  ChannelResult r;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  return r;
}

// Shared by all copies of a reply, which is how they agree on a single answer.
struct ChannelReply::State {
  QPointer<Channels> channels;
  QString channel;
  QString method;
  std::function<void(ChannelResult)> done;
  bool answered = false;

  void answer(ChannelResult result) {
    if (answered) {
      qCWarning(lcChannels) << "second answer dropped for" << channel << method;
      return;
    }
    answered = true;
    // With the channels object gone there is nowhere to deliver, so the callback is never called.
    if (!channels) return;
    // Always answer on a later turn, whether the plugin answered at once or later.
    QMetaObject::invokeMethod(
        channels.data(),
        [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
        Qt::QueuedConnection);
  }

  // Runs when the last copy of the reply goes. A plugin that answers later must keep a copy, or
  // the caller gets "no reply" first.
  ~State() {
    if (!answered)
      answer(ChannelResult::failure(QStringLiteral("no reply"),
                                    QStringLiteral("%1.%2 ended without an answer").arg(channel, method)));
  }
};

void ChannelReply::success(const QVariant& value) const { m_state->answer(ChannelResult::success(value)); }

void ChannelReply::error(const QString& code, const QString& message) const {
  m_state->answer(ChannelResult::failure(code, message));
}

void ChannelReply::notImplemented() const {
  m_state->answer(
      ChannelResult::failure(kNoHandler, QStringLiteral("no handler for method \"%1\" on channel \"%2\"")
                                             .arg(m_state->method, m_state->channel)));
}

Channels::Channels(QObject* parent) : QObject(parent) {}

void Channels::setHandler(const QString& channel, MethodHandler handler) {
  if (handler)
    m_handlers.insert(channel, std::move(handler));
  else
    m_handlers.remove(channel);
}

bool Channels::hasHandler(const QString& channel) const { return m_handlers.contains(channel); }

void Channels::invoke(const QString& channel, const QString& method, const QVariant& arguments,
                      std::function<void(ChannelResult)> done) {
  auto state = std::make_shared<ChannelReply::State>();
  state->channels = this;
  state->channel = channel;
  state->method = method;
  state->done = std::move(done);
  ChannelReply reply(std::move(state));
  QMetaObject::invokeMethod(
      this,
      [this, channel, method, arguments, reply]() {
        // Looked up at delivery, not in invoke(), so a handler registered or removed in between
        // counts.
        const auto it = m_handlers.constFind(channel);
        if (it == m_handlers.constEnd()) {
          reply.error(kNoHandler, QStringLiteral("no handler for channel \"%1\"").arg(channel));
          return;
        }
        const MethodHandler handler = it.value();  // a handler may replace itself while it runs
        handler(method, arguments, reply);
      },
      Qt::QueuedConnection);
}

// Sends nothing by itself: the call goes out when the result is awaited.
Channels::CallAwaiter Channels::call(QString channel, QString method, QVariant arguments) {
  return CallAwaiter(this, std::move(channel), std::move(method), std::move(arguments));
}

}  // namespace engine
