#include "plugins/push_messaging/push_messaging_plugin.h"

#include "engine/plugin_channels.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPushPlugin, "velmora.runner.push")

namespace {
constexpr qsizetype kMaxTopicLength = 900;
const QString kTopicsKey = QStringLiteral("topics");
}  // namespace

PushMessagingPlugin::PushMessagingPlugin(QString filePath, QObject* parent)
    : QObject(parent), m_path(std::move(filePath)) {
  if (m_path.isEmpty())
    m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                 .absoluteFilePath(QStringLiteral("push_topics.json"));
  load();
}

PushMessagingPlugin* PushMessagingPlugin::registerWith(engine::Channels& channels, QObject* owner,
                                                       QString filePath) {
  auto* plugin = new PushMessagingPlugin(std::move(filePath), owner);
  // The channel may outlive the plugin (tests restart it): a call after that reaches no plugin.
  QPointer<PushMessagingPlugin> guard(plugin);
  channels.setHandler(
      engine::plugin_channels::kPushMessaging,
      [guard](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        if (!guard) return reply.notImplemented();
        guard->handle(method, arguments, reply);
      });
  return plugin;
}

bool PushMessagingPlugin::isValidTopic(const QString& topic) {
  if (topic.isEmpty() || topic.size() > kMaxTopicLength) return false;
  return std::all_of(topic.cbegin(), topic.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '.' || u == '~' || u == '%';
  });
}

QStringList PushMessagingPlugin::topics() const {
  QStringList list(m_topics.cbegin(), m_topics.cend());
  list.sort();
  return list;
}

void PushMessagingPlugin::handle(const QString& method, const QVariant& arguments,
                                 const engine::ChannelReply& reply) {
  if (method == QLatin1String("initialize")) return reply.success(true);
  if (method == QLatin1String("getSubscribedTopics")) return reply.success(topics());
  const bool subscribe = method == QLatin1String("subscribeToTopic");
  if (!subscribe && method != QLatin1String("unsubscribeFromTopic")) return reply.notImplemented();

  const QVariant value = arguments.toMap().value(QStringLiteral("topic"));
  const QString topic = value.typeId() == QMetaType::QString ? value.toString() : QString();
  if (!isValidTopic(topic))
    return reply.error(QStringLiteral("invalid-topic"),
                       QStringLiteral("A topic is 1 to 900 ASCII letters, digits or \"_-.~%\""));

  QSet<QString> next = m_topics;
  if (subscribe)
    next.insert(topic);
  else
    next.remove(topic);
  if (next == m_topics) return reply.success(true);
  const QString problem = save(next);
  if (!problem.isEmpty()) {
    qCWarning(lcPushPlugin).noquote() << "cannot save the push topics:" << problem;
    return reply.error(QStringLiteral("write-failed"), problem);
  }
  m_topics = std::move(next);
  reply.success(true);
}

void PushMessagingPlugin::load() {
  QFile file(m_path);
  if (!file.exists()) return;
  QString problem;
  if (!file.open(QIODevice::ReadOnly)) {
    problem = file.errorString();
  } else {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError) {
      problem = error.errorString();
    } else if (!document.object().value(kTopicsKey).isArray()) {
      problem = QStringLiteral("no list of topics");
    } else {
      for (const QJsonValue& item : document.object().value(kTopicsKey).toArray())
        if (isValidTopic(item.toString())) m_topics.insert(item.toString());
      return;
    }
  }
  // Keep the damaged file for a look later and start empty: the topics are re-subscribed by the
  // application at its next sign-in anyway.
  const QString aside = m_path + QStringLiteral(".damaged-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  const bool moved = QFile::rename(m_path, aside);
  qCWarning(lcPushPlugin).noquote() << "the push topics file" << m_path << "cannot be read (" << problem
                                    << ");" << (moved ? "moved to " + aside : QStringLiteral("ignored"));
}

QString PushMessagingPlugin::save(const QSet<QString>& topics) const {
  QStringList sorted(topics.cbegin(), topics.cend());
  sorted.sort();
  QJsonObject object;
  object.insert(kTopicsKey, QJsonArray::fromStringList(sorted));

  const QFileInfo info(m_path);
  if (!QDir().mkpath(info.absolutePath())) return QStringLiteral("cannot create %1").arg(info.absolutePath());
  QSaveFile file(m_path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
  if (!file.commit()) return file.errorString();
  return {};
}
