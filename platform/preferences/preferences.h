#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace engine {
class Channels;
}

namespace platform {

class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The typed key-value store of the session and settings: texts, booleans, integers and lists of
// texts, kept by the runner's preferences plugin. This client holds the whole store in memory: a
// write is visible to the next read at once, and the plugin persists it in the background. The
// returned tasks complete when the plugin has written the file (true) or failed to (false); most
// callers do not wait for them. A write that failed is undone here too: before its task completes
// with false, the store is read back from the plugin, which holds what its file holds.
class Preferences : public QObject {
  Q_OBJECT
 public:
  // Reads every stored value through the plugin. Throws PreferencesError when it cannot.
  static QCoro::Task<Preferences*> open(engine::Channels& channels, QObject* parent = nullptr);

  bool containsKey(const QString& key) const { return m_values.contains(key); }
  QStringList keys() const { return m_values.keys(); }
  QVariant get(const QString& key) const { return m_values.value(key); }

  // A value of another type than asked reads as absent.
  std::optional<QString> getString(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;

  QCoro::Task<bool> setString(QString key, QString value);
  QCoro::Task<bool> setBool(QString key, bool value);
  QCoro::Task<bool> setInt(QString key, qint64 value);
  QCoro::Task<bool> setStringList(QString key, QStringList value);
  QCoro::Task<bool> remove(QString key);
  // Removes every key.
  QCoro::Task<bool> clear();

 signals:
  void changed(const QString& key);
  void cleared();

 private:
  Preferences(engine::Channels& channels, QVariantMap values, QObject* parent);
  QCoro::Task<bool> send(QString method, QVariantMap arguments);
  // Takes the plugin's values in place of the ones held here, once no write is in between.
  static QCoro::Task<> reload(QPointer<Preferences> self);

  engine::Channels& m_channels;
  QVariantMap m_values;
  quint64 m_writes = 0;  // counts the writes sent, so that a read-back older than a write is dropped
};

}  // namespace platform
