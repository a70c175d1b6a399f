#pragma once

#include "engine/channels.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

// The native side of the preferences store: typed values (text, boolean, integer, list of texts) in
// one JSON file, owner-only, replaced atomically. Writes that arrive together are saved together on
// the next turn of the event loop; each is answered once the file is saved. When the file cannot be
// saved, every write of that turn fails and is undone: the store always holds what the file holds.
class PreferencesPlugin : public QObject {
  Q_OBJECT
 public:
  // `filePath` empty: "preferences.json" in the application's config folder.
  explicit PreferencesPlugin(QString filePath = {}, QObject* parent = nullptr);

  static void registerWith(engine::Channels& channels, QObject* owner, QString filePath = {});
  const QString& filePath() const { return m_path; }

  void handle(const QString& method, const QVariant& arguments, const engine::ChannelReply& reply);

 private:
  void load();
  void scheduleSave(const engine::ChannelReply& reply);
  void save();

  QString m_path;
  QVariantMap m_values;
  QVariantMap m_saved;  // what the file holds
  bool m_loaded = false;
  bool m_saveScheduled = false;
  QList<engine::ChannelReply> m_waiting;
};
