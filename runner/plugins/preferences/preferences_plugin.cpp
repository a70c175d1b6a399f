/*
 * Keeps typed preferences in memory and writes them to a file as one JSON object. handle() loads
 * the file at the first call, applies a change to m_values and passes the reply to scheduleSave(),
 * so the caller is answered only after save() has run on a later turn of the event loop. m_saved
 * holds the values as last read or written, and a failed write takes m_values back to it. "getAll"
 * answers from memory and so includes changes still waiting to be saved.
 */
#include "plugins/preferences/preferences_plugin.h"

#include "plugins/common/json_file.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>

Q_LOGGING_CATEGORY(lcPreferencesPlugin, "velmora.runner.preferences")

namespace {
// A JSON value back to its typed form; anything that is not one of the four types is dropped.
QVariant fromJson(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool:
      return value.toBool();
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Double: {
      // Only integers are stored as numbers. The range is checked before the conversion, which is
      // undefined for a number that does not fit.
      const double number = value.toDouble();
      // The upper limit is excluded because 2^63 is one more than the largest qlonglong, while
      // -2^63 still fits. The negated test also refuses NaN. So 3.0 comes back as 3, and 3.5 as an
      // invalid value.
      constexpr double kLimit = 9223372036854775808.0;  // 2^63
      if (!(number >= -kLimit && number < kLimit) || std::trunc(number) != number) return {};
      return qlonglong(number);
    }
    case QJsonValue::Array: {
      QStringList list;
      for (const QJsonValue& item : value.toArray()) {
        // One item that is not text drops the whole list, not just that item.
        if (!item.isString()) return {};
        list.append(item.toString());
      }
      return list;
    }
    default:
      return {};
  }
}

QJsonValue toJson(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    // The case matches qlonglong, the type "setInt" stores; a plain int would fall through to the
    // default and be written as text.
    case QMetaType::LongLong:
      return double(value.toLongLong());
    case QMetaType::QStringList:
      return QJsonArray::fromStringList(value.toStringList());
    default:
      return value.toString();
  }
}
}  // namespace

PreferencesPlugin::PreferencesPlugin(QString filePath, QObject* parent)
    : QObject(parent), m_path(std::move(filePath)) {
  if (m_path.isEmpty())
    m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                 .absoluteFilePath(QStringLiteral("preferences.json"));
}

void PreferencesPlugin::registerWith(engine::Channels& channels, QObject* owner, QString filePath) {
  auto* plugin = new PreferencesPlugin(std::move(filePath), owner);
  channels.setHandler(
      engine::plugin_channels::kPreferences,
      [plugin](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        plugin->handle(method, arguments, reply);
      });
}

void PreferencesPlugin::load() {
  if (m_loaded) return;
  // Set before the read, so a file that gives nothing is not read again at the next call.
  m_loaded = true;
  const std::optional<QJsonObject> stored =
      json_file::load(m_path, QStringLiteral("preferences"), lcPreferencesPlugin());
  if (!stored) return;
  for (auto it = stored->begin(); it != stored->end(); ++it) {
    const QVariant value = fromJson(it.value());
    // A dropped entry also leaves the file at the next successful save, which writes m_values
    // alone.
    if (value.isValid()) m_values.insert(it.key(), value);
  }
  m_saved = m_values;
}

void PreferencesPlugin::handle(const QString& method, const QVariant& arguments,
                               const engine::ChannelReply& reply) {
  load();
  const QVariantMap args = arguments.toMap();
  const QString key = args.value(QStringLiteral("key")).toString();
  const QVariant value = args.value(QStringLiteral("value"));
  if (method == QLatin1String("getAll")) {
    reply.success(m_values);
    return;
  }
  if (method == QLatin1String("clear")) {
    m_values.clear();
    scheduleSave(reply);
    return;
  }
  // "getAll" and "clear" are answered above because they take no key.
  if (key.isEmpty()) {
    reply.error(QStringLiteral("bad arguments"), QStringLiteral("%1 needs a key").arg(method));
    return;
  }
  if (method == QLatin1String("remove")) {
    m_values.remove(key);
  } else if (method == QLatin1String("setString")) {
    m_values.insert(key, value.toString());
  } else if (method == QLatin1String("setBool")) {
    m_values.insert(key, value.toBool());
  } else if (method == QLatin1String("setInt")) {
    m_values.insert(key, qlonglong(value.toLongLong()));
  } else if (method == QLatin1String("setStringList")) {
    m_values.insert(key, value.toStringList());
  } else {
    reply.notImplemented();
    return;
  }
  scheduleSave(reply);
}

void PreferencesPlugin::scheduleSave(const engine::ChannelReply& reply) {
  m_waiting.append(reply);
  // Changes made in the same turn share one write: three "setInt" calls in a row lead to one
  // save() and three replies.
  if (m_saveScheduled) return;
  m_saveScheduled = true;
  QTimer::singleShot(0, this, &PreferencesPlugin::save);
}

void PreferencesPlugin::save() {
  m_saveScheduled = false;
  // The flag and the list are reset before any reply goes out, so a change made from within a
  // reply schedules its own save and does not alter the list being walked.
  const QList<engine::ChannelReply> waiting = std::exchange(m_waiting, {});
  QJsonObject object;
  for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) object.insert(it.key(), toJson(it.value()));

  const QString problem = json_file::save(m_path, object);
  if (problem.isEmpty()) {
    m_saved = m_values;
  } else {
    // What was not saved is dropped, so that the store answers what the file holds and a later
    // write does not persist a change its caller was told had failed.
    qCWarning(lcPreferencesPlugin).noquote() << "cannot save the preferences:" << problem;
    m_values = m_saved;
  }
  for (const engine::ChannelReply& reply : waiting) {
    if (problem.isEmpty())
      reply.success(true);
    else
      reply.error(QStringLiteral("write failed"), problem);
  }
}
