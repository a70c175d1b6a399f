/*
 * Reads come from an in-memory map filled once by a "getAll" call, so they never wait for the
 * plugin. Each write changes that map and emits its signal first, then goes through send(), which
 * makes the plugin call. When that call fails, send() has reload() fetch the whole store again and
 * announce the keys whose values differ. A write counter shared by send() and reload() keeps an
 * outdated snapshot from overwriting newer writes.
 */
#include "platform/preferences/preferences.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "velmora.preferences")

namespace platform {

using engine::plugin_channels::kPreferences;

Preferences::Preferences(engine::Channels& channels, QVariantMap values, QObject* parent)
    : QObject(parent), m_channels(channels), m_values(std::move(values)) {}

// The object is created only after the values have arrived, so no caller can see a store that is
// still loading. With a null parent, the caller owns the result.
QCoro::Task<Preferences*> Preferences::open(engine::Channels& channels, QObject* parent) {
  const engine::ChannelResult result = co_await channels.call(kPreferences, QStringLiteral("getAll"));
  if (!result.ok)
    throw PreferencesError(
        QStringLiteral("the preferences store cannot be opened: %1").arg(result.errorMessage).toStdString());
  co_return new Preferences(channels, result.value.toMap(), parent);
}

std::optional<QString> Preferences::getString(const QString& key) const {
  const QVariant value = m_values.value(key);
  // A missing key gives an invalid QVariant, whose type is not QString either, so absent and
  // mistyped values share this exit.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

std::optional<bool> Preferences::getBool(const QString& key) const {
  const QVariant value = m_values.value(key);
  if (value.typeId() != QMetaType::Bool) return std::nullopt;
  return value.toBool();
}

std::optional<qint64> Preferences::getInt(const QString& key) const {
  const QVariant value = m_values.value(key);
  // The match is exact: a QVariant holding a 32-bit int reads as absent, which is why setInt()
  // stores a qlonglong.
  if (value.typeId() != QMetaType::LongLong) return std::nullopt;
  return value.toLongLong();
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const {
  const QVariant value = m_values.value(key);
  if (value.typeId() != QMetaType::QStringList) return std::nullopt;
  return value.toStringList();
}

QCoro::Task<bool> Preferences::send(QString method, QVariantMap arguments) {
  // The object may be deleted while the call is pending; reload() is static and checks this
  // pointer before touching any member.
  QPointer<Preferences> self(this);
  // Counted before the call suspends, so a reload() already waiting for its answer notices this
  // write.
  ++m_writes;
  const engine::ChannelResult result = co_await m_channels.call(kPreferences, method, arguments);
  if (result.ok) co_return result.value.toBool();
  // The key is named, never its value: sessions pass through here.
  qCWarning(lcPreferences).noquote() << method << arguments.value(QStringLiteral("key")).toString()
                                     << "was not saved:" << result.errorMessage;
  co_await reload(self);
  co_return false;
}

QCoro::Task<> Preferences::reload(QPointer<Preferences> self) {
  while (self) {
    const quint64 writes = self->m_writes;
    engine::Channels& channels = self->m_channels;
    const engine::ChannelResult result = co_await channels.call(kPreferences, QStringLiteral("getAll"));
    if (!self || !result.ok) co_return;
    // A write sent meanwhile was answered after this read: read again to include its outcome.
    if (self->m_writes != writes) continue;
    const QVariantMap values = result.value.toMap();
    QStringList differing;
    // With {a:1, b:2} held and {b:3, c:4} read, this loop finds a and b, and the next one adds c.
    for (auto it = self->m_values.cbegin(); it != self->m_values.cend(); ++it)
      if (values.value(it.key()) != it.value()) differing << it.key();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      if (!self->m_values.contains(it.key())) differing << it.key();
    // Replaced before the signals go out, so a slot reading the store sees the new values.
    self->m_values = values;
    for (const QString& key : std::as_const(differing)) emit self->changed(key);
    co_return;
  }
}

QCoro::Task<bool> Preferences::setString(QString key, QString value) {
  m_values.insert(key, value);
  emit changed(key);
  QVariantMap arguments;
  arguments.insert(QStringLiteral("key"), key);
  arguments.insert(QStringLiteral("value"), value);
  return send(QStringLiteral("setString"), arguments);
}

QCoro::Task<bool> Preferences::setBool(QString key, bool value) {
  m_values.insert(key, value);
  emit changed(key);
  QVariantMap arguments;
  arguments.insert(QStringLiteral("key"), key);
  arguments.insert(QStringLiteral("value"), value);
  return send(QStringLiteral("setBool"), arguments);
}

QCoro::Task<bool> Preferences::setInt(QString key, qint64 value) {
  m_values.insert(key, qlonglong(value));
  emit changed(key);
  QVariantMap arguments;
  arguments.insert(QStringLiteral("key"), key);
  arguments.insert(QStringLiteral("value"), qlonglong(value));
  return send(QStringLiteral("setInt"), arguments);
}

QCoro::Task<bool> Preferences::setStringList(QString key, QStringList value) {
  m_values.insert(key, value);
  emit changed(key);
  QVariantMap arguments;
  arguments.insert(QStringLiteral("key"), key);
  arguments.insert(QStringLiteral("value"), value);
  return send(QStringLiteral("setStringList"), arguments);
}

QCoro::Task<bool> Preferences::remove(QString key) {
  m_values.remove(key);
  emit changed(key);
  QVariantMap arguments;
  arguments.insert(QStringLiteral("key"), key);
  return send(QStringLiteral("remove"), arguments);
}

// Emits cleared() once rather than changed() per key; if the call fails, reload() emits changed()
// for each key it brings back.
QCoro::Task<bool> Preferences::clear() {
  m_values.clear();
  emit cleared();
  return send(QStringLiteral("clear"), {});
}

}  // namespace platform
