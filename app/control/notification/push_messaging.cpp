/*
 * Sends topic subscriptions to the push plugin as calls that are not awaited, whose replies are
 * looked at only to log a failure. Both public methods go through one sender, which first issues
 * the initialise call if this object has not made it yet.
 */
#include "control/notification/push_messaging.h"

#include "app_host.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPush, "velmora.push")

PushMessaging::PushMessaging(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

PushMessaging& PushMessaging::of(AppHost& host) {
  platform::Registry& registry = host.registry();
  // Permanent even when first asked for while a page is built: released with that page, it would
  // be initialised again by the next one that asks.
  const platform::Registry::ScopeGuard permanent(registry, platform::kPermanentScope);
  return *registry.put<PushMessaging>([&host] { return new PushMessaging(host); });
}

// The flag says that initialisation was asked for, not that it succeeded: it is set before the
// call and stays set on failure, so one object asks only once.
void PushMessaging::ensureInitialised() {
  if (m_initialised) return;
  m_initialised = true;
  m_host.channels().invoke(engine::plugin_channels::kPushMessaging, QStringLiteral("initialize"), {},
                           [](engine::ChannelResult result) {
                             if (!result.ok)
                               qCInfo(lcPush).noquote()
                                   << "push messaging unavailable:" << result.errorMessage;
                           });
}

void PushMessaging::send(const QString& method, const QString& topic) {
  ensureInitialised();
  QVariantMap arguments;
  arguments.insert(QStringLiteral("topic"), topic);
  // The topic call is issued without waiting for the reply to "initialize". The callback holds its
  // own copies of the method and topic, as the caller's strings may be gone when the reply comes.
  m_host.channels().invoke(engine::plugin_channels::kPushMessaging, method, arguments,
                           [method, topic](engine::ChannelResult result) {
                             if (!result.ok)
                               qCInfo(lcPush).noquote()
                                   << method << topic << "failed:" << result.errorMessage;
                           });
}

void PushMessaging::subscribeToTopic(const QString& topic) {
  send(QStringLiteral("subscribeToTopic"), topic);
}

void PushMessaging::unsubscribeFromTopic(const QString& topic) {
  send(QStringLiteral("unsubscribeFromTopic"), topic);
}
