#include "control/notification/push_messaging.h"

#include "app_host.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPush, "velmora.push")

PushMessaging::PushMessaging(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

PushMessaging& PushMessaging::of(AppHost& host) {
  return *host.registry().put<PushMessaging>([&host] { return new PushMessaging(host); });
}

void PushMessaging::ensureInitialised() {
  if (m_initialised) return;
  m_initialised = true;
  m_host.channels().invoke(engine::plugin_channels::kPushMessaging, QStringLiteral("initialize"), {},
                           [](engine::ChannelResult result) {
                             if (!result.ok) qCInfo(lcPush).noquote() << "push messaging unavailable:" << result.errorMessage;
                           });
}

void PushMessaging::send(const QString& method, const QString& topic) {
  ensureInitialised();
  QVariantMap arguments;
  arguments.insert(QStringLiteral("topic"), topic);
  m_host.channels().invoke(engine::plugin_channels::kPushMessaging, method, arguments,
                           [method, topic](engine::ChannelResult result) {
                             if (!result.ok)
                               qCInfo(lcPush).noquote() << method << topic << "failed:" << result.errorMessage;
                           });
}

void PushMessaging::subscribeToTopic(const QString& topic) { send(QStringLiteral("subscribeToTopic"), topic); }

void PushMessaging::unsubscribeFromTopic(const QString& topic) { send(QStringLiteral("unsubscribeFromTopic"), topic); }
