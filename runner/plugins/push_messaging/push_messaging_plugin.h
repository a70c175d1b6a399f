#pragma once

#include "engine/channels.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// The native side of push messaging. This platform has no push service (the application pulls its
// notifications from the backend), so the plugin only keeps the topics the device is subscribed to,
// in one JSON file, owner-only, replaced atomically on every change. The client is initialised
// through the push core's channel.
//
// Methods: "subscribeToTopic" / "unsubscribeFromTopic" {topic: text} -> true,
// or the error "invalid-topic"; "getSubscribedTopics" -> the topics, sorted.
class PushMessagingPlugin : public QObject {
  Q_OBJECT
 public:
  // `filePath` empty: "push_topics.json" in the application's data folder.
  explicit PushMessagingPlugin(QString filePath = {}, QObject* parent = nullptr);

  static PushMessagingPlugin* registerWith(engine::Channels& channels, QObject* owner, QString filePath = {});

  // A non-empty topic of ASCII letters, digits and "_-.~%", at most 900 characters.
  static bool isValidTopic(const QString& topic);

  const QString& filePath() const { return m_path; }
  QStringList topics() const;

  void handle(const QString& method, const QVariant& arguments, const engine::ChannelReply& reply);

 private:
  void load();
  // Writes `topics` to the file; an empty text on success, else what went wrong.
  QString save(const QSet<QString>& topics) const;

  QString m_path;
  QSet<QString> m_topics;
};
