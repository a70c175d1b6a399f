/*
 * Schedules, cancels and lists desktop reminders by sending calls over the engine's channels to
 * the local-notification plugin, and turns a refused reply into an AppException. A reminder is
 * checked first; then the time-zone plugin is asked for the machine's zone, the caller's date and
 * time are read again in that zone, and only then does the client send the call. The client holds
 * nothing but a reference to the channels, so a coroutine can copy it and go on after the service
 * is gone.
 */
#include "control/notification/notification_service.h"

#include "app_host.h"
#include "model/class/app_exception.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

Q_LOGGING_CATEGORY(lcNotificationService, "velmora.notifications")

namespace {
const QString kReminderTitle = QStringLiteral("Task Reminder");
// Sent alike with each reminder scheduled here, so reminders are told apart by their id and not by
// their payload.
const QString kReminderPayload = QStringLiteral("payload");

// Narrows the id to the 32 bits the plugin call carries. Out of range it throws instead of
// wrapping: a bare cast would turn 2147483648 into -2147483648 and so address another reminder.
qint32 checkedId(qint64 id) {
  if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
    throw AppException(QStringLiteral("The id must be a signed 32-bit integer"));
  return qint32(id);
}

// Called on each notification result right after its co_await, so a refusal leaves the coroutine
// as an exception. The exception carries only the message; the error code goes to the log alone.
void throwOnRefusal(const engine::ChannelResult& result) {
  if (result.ok) return;
  qCInfo(lcNotificationService).noquote()
      << "the local-notification plugin refused:" << result.errorCode << result.errorMessage;
  throw AppException(result.errorMessage);
}

// Milliseconds are written only when there are some: "09:30:00", but "09:30:00.500" half a second
// later. For a moment in a zone or at an offset Qt adds that offset to the text.
QString isoText(const QDateTime& moment) {
  return moment.toString(moment.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs);
}

QVariantMap idArguments(qint32 id) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("id"), id);
  return arguments;
}

QVariantMap scheduleArguments(qint32 id, const QString& title, const QString& body, const QString& payload,
                              const QDateTime& when, const QString& timeZone) {
  QVariantMap arguments = idArguments(id);
  arguments.insert(QStringLiteral("title"), title);
  arguments.insert(QStringLiteral("body"), body);
  arguments.insert(QStringLiteral("payload"), payload);
  arguments.insert(QStringLiteral("when"), isoText(when));
  arguments.insert(QStringLiteral("timeZone"), timeZone);
  return arguments;
}

// No item is dropped: a field that is missing gives id 0, an empty text or an invalid `when`. A
// value that does not convert to a list gives an empty one.
QList<PendingNotification> readPending(const QVariant& value) {
  QList<PendingNotification> list;
  for (const QVariant& item : value.toList()) {
    const QVariantMap map = item.toMap();
    PendingNotification pending;
    pending.id = map.value(QStringLiteral("id")).toInt();
    pending.title = map.value(QStringLiteral("title")).toString();
    pending.body = map.value(QStringLiteral("body")).toString();
    pending.payload = map.value(QStringLiteral("payload")).toString();
    pending.when = QDateTime::fromString(map.value(QStringLiteral("when")).toString(), Qt::ISODateWithMs);
    list.append(pending);
  }
  return list;
}

// A wall-clock date and time in `zone`. One that a daylight-saving change skips is moved on by the
// length of the gap, as the clocks were: 02:30 on the morning the clocks go from 02:00 to 03:00 is
// 03:30.
QDateTime wallClockIn(const QDate& date, const QTime& time, const QTimeZone& zone) {
  const QDateTime moment(date, time, zone);
  if (moment.isValid()) return moment;
  // The same figures read as UTC, less the zone's offset in seconds, give the real instant. The
  // offset is taken a day earlier so that it is the one from before the change: with +1 h before
  // the gap, 02:30 becomes 01:30 UTC, which the zone, by then at +2 h, shows as 03:30.
  const QDateTime asUtc(date, time, QTimeZone::utc());
  const qint64 offsetBefore = zone.offsetFromUtc(asUtc.addDays(-1));
  return QDateTime::fromMSecsSinceEpoch(asUtc.toMSecsSinceEpoch() - offsetBefore * 1000, zone);
}
}  // namespace

// The coroutines below copy what they need before their first co_await and touch nothing of their
// object after it, so an object that goes while a call is on its way is never used again.

QCoro::Task<> LocalNotificationsClient::zonedSchedule(qint32 id, QString title, QString body, QString payload,
                                                      QDateTime when, QString timeZone) {
  engine::Channels& channels = m_channels;
  const QVariantMap arguments = scheduleArguments(id, title, body, payload, when, timeZone);
  const engine::ChannelResult result = co_await channels.call(engine::plugin_channels::kLocalNotifications,
                                                              QStringLiteral("zonedSchedule"), arguments);
  throwOnRefusal(result);
}

QCoro::Task<> LocalNotificationsClient::cancel(qint32 id) {
  engine::Channels& channels = m_channels;
  const QVariantMap arguments = idArguments(id);
  const engine::ChannelResult result = co_await channels.call(engine::plugin_channels::kLocalNotifications,
                                                              QStringLiteral("cancel"), arguments);
  throwOnRefusal(result);
}

QCoro::Task<> LocalNotificationsClient::cancelAll() {
  engine::Channels& channels = m_channels;
  const engine::ChannelResult result =
      co_await channels.call(engine::plugin_channels::kLocalNotifications, QStringLiteral("cancelAll"));
  throwOnRefusal(result);
}

QCoro::Task<QList<PendingNotification>> LocalNotificationsClient::pendingNotificationRequests() {
  engine::Channels& channels = m_channels;
  const engine::ChannelResult result = co_await channels.call(engine::plugin_channels::kLocalNotifications,
                                                              QStringLiteral("pendingNotificationRequests"));
  // Checked before the value is read, or a refused call would look like an empty list of
  // reminders.
  throwOnRefusal(result);
  co_return readPending(result.value);
}

// The client and m_host both keep references, so the host and its channels must outlive the
// service.
NotificationService::NotificationService(AppHost& host, QObject* parent)
    : QObject(parent), localNotifications(host.channels()), m_host(host) {}

NotificationService& NotificationService::instance(AppHost& host) {
  platform::Registry& registry = host.registry();
  // Reminders belong to the whole run, not to the page that happens to ask first.
  const platform::Registry::ScopeGuard permanent(registry, platform::kPermanentScope);
  return *registry.put<NotificationService>([&host] { return new NotificationService(host); });
}

// A refused call, an answer that is not a string and a name QTimeZone does not know all end in the
// system's zone. Each is logged rather than thrown, so scheduling goes on without the plugin's
// answer.
QCoro::Task<QTimeZone> NotificationService::localTimeZone() {
  engine::Channels& channels = m_host.channels();
  const engine::ChannelResult result =
      co_await channels.call(engine::plugin_channels::kTimezone, QStringLiteral("getLocalTimezone"));
  if (!result.ok) {
    qCWarning(lcNotificationService).noquote()
        << "the time-zone plugin did not answer:" << result.errorMessage;
  } else if (result.value.typeId() != QMetaType::QString) {
    qCWarning(lcNotificationService) << "the time-zone plugin answered without a zone name";
  } else {
    const QTimeZone zone(result.value.toString().toUtf8());
    if (zone.isValid()) co_return zone;
    qCWarning(lcNotificationService).noquote()
        << "the time-zone plugin named an unknown zone:" << result.value.toString();
  }
  co_return QTimeZone::systemTimeZone();
}

QCoro::Task<> NotificationService::showScheduledNotification(qint64 id, QDateTime moment, QString text) {
  const qint32 checked = checkedId(id);
  // Tested before the first co_await, so an invalid moment sends nothing to either plugin.
  if (!moment.isValid()) throw AppException(QStringLiteral("The moment is not a valid date and time"));
  // Copied into the coroutine's frame because the service may be destroyed while the zone is
  // looked up; the call further down is made on this copy.
  LocalNotificationsClient client = localNotifications;
  const QTimeZone zone = co_await localTimeZone();
  // Only the figures of `moment` count and its own zone is dropped: 09:00 given in UTC is
  // scheduled for 09:00 in the machine's zone, not converted to it.
  const QDateTime when = wallClockIn(moment.date(), moment.time(), zone);
  co_await client.zonedSchedule(checked, kReminderTitle, text, kReminderPayload, when,
                                QString::fromUtf8(zone.id()));
}

QCoro::Task<> NotificationService::cancelNotification(qint64 id) {
  const qint32 checked = checkedId(id);
  // The copy keeps the object of the nested call alive for as long as this coroutine waits on it.
  LocalNotificationsClient client = localNotifications;
  co_await client.cancel(checked);
}
