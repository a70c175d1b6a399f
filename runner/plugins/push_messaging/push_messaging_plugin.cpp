/*
 * Keeps a set of topics in memory and the same set in a JSON file. The constructor settles the
 * path and then reads the file once; after that, requests are answered from memory. A change is
 * made on a copy of the set, saved, and only then put in place of the old one, so a failed write
 * leaves memory and the reply in agreement.
 */
#include "plugins/push_messaging/push_messaging_plugin.h"

#include "plugins/common/json_file.h"
#include "plugins/common/plugin_channel.h"

#include "engine/plugin_channels.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPushPlugin, "velmora.runner.push")

namespace {
// Compared with QString::size(), which counts UTF-16 units; as only ASCII passes, that is also the
// number of characters. 900 passes, 901 does not.
constexpr qsizetype kMaxTopicLength = 900;
const QString kTopicsKey = QStringLiteral("topics");
}  // namespace

PushMessagingPlugin::PushMessagingPlugin(QString filePath, QObject* parent)
    : QObject(parent), m_path(std::move(filePath)) {
  if (m_path.isEmpty())
    m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                 .absoluteFilePath(QStringLiteral("push_topics.json"));
  // Must come after the path is settled, since the file is looked for there.
  load();
}

PushMessagingPlugin* PushMessagingPlugin::registerWith(engine::Channels& channels, QObject* owner,
                                                       QString filePath) {
  // With an owner given, Qt's parent-child ownership deletes the plugin; the returned pointer is
  // for use, not for deleting.
  auto* plugin = new PushMessagingPlugin(std::move(filePath), owner);
  plugin_channel::bind(channels, engine::plugin_channels::kPushMessaging, plugin);
  return plugin;
}

bool PushMessagingPlugin::isValidTopic(const QString& topic) {
  if (topic.isEmpty() || topic.size() > kMaxTopicLength) return false;
  // Plain ranges are used because QChar::isLetterOrNumber() would also accept letters and digits
  // of other scripts. "news-1.2" passes; "a b" and "a/b" do not.
  return std::all_of(topic.cbegin(), topic.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '.' || u == '~' || u == '%';
  });
}

QStringList PushMessagingPlugin::topics() const {
  // QSet has no fixed order, so the list is sorted to give the same answer for the same topics.
  QStringList list(m_topics.cbegin(), m_topics.cend());
  list.sort();
  return list;
}

void PushMessagingPlugin::handle(const QString& method, const QVariant& arguments,
                                 const engine::ChannelReply& reply) {
  if (method == QLatin1String("getSubscribedTopics")) return reply.success(topics());
  const bool subscribe = method == QLatin1String("subscribeToTopic");
  if (!subscribe && method != QLatin1String("unsubscribeFromTopic")) return reply.notImplemented();

  const QVariant value = arguments.toMap().value(QStringLiteral("topic"));
  // Without the type check a number such as 42 would turn into the valid topic "42". Here anything
  // but a text becomes empty, which isValidTopic() refuses.
  const QString topic = value.typeId() == QMetaType::QString ? value.toString() : QString();
  if (!isValidTopic(topic))
    return reply.error(QStringLiteral("invalid-topic"),
                       QStringLiteral("A topic is 1 to 900 ASCII letters, digits or \"_-.~%\""));

  QSet<QString> next = m_topics;
  if (subscribe)
    next.insert(topic);
  else
    next.remove(topic);
  // Subscribing twice, or leaving a topic that was not subscribed, changes nothing, so it succeeds
  // without writing the file.
  if (next == m_topics) return reply.success(true);
  const QString problem = save(next);
  if (!problem.isEmpty()) {
    qCWarning(lcPushPlugin).noquote() << "cannot save the push topics:" << problem;
    return reply.error(QStringLiteral("write-failed"), problem);
  }
  // Only reached once the file is written; assigning earlier would make topics() report a change
  // that is lost at the next start.
  m_topics = std::move(next);
  reply.success(true);
}

void PushMessagingPlugin::load() {
  // A damaged file starts empty: the application subscribes its topics again at its next sign-in.
  const std::optional<QJsonObject> stored =
      json_file::load(m_path, QStringLiteral("push topics"), lcPushPlugin(), [](const QJsonObject& object) {
        return object.value(kTopicsKey).isArray() ? QString() : QStringLiteral("no list of topics");
      });
  if (!stored) return;
  // Entries are checked again because the file may hold anything: an item that is not a text reads
  // as empty and is skipped, and duplicates merge in the set.
  for (const QJsonValue& item : stored->value(kTopicsKey).toArray())
    if (isValidTopic(item.toString())) m_topics.insert(item.toString());
}

QString PushMessagingPlugin::save(const QSet<QString>& topics) const {
  QStringList sorted(topics.cbegin(), topics.cend());
  sorted.sort();
  QJsonObject object;
  object.insert(kTopicsKey, QJsonArray::fromStringList(sorted));
  return json_file::save(m_path, object);
}
