#pragma once

#include "plugins/local_notifications/notification_sink.h"

#include "engine/channels.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

struct LocalNotificationsOptions {
  // A QTimer cannot wait longer than about 24.8 days, and its wait does not advance while the
  // machine sleeps: the timer wakes at least this often to look at the clock again, which bounds how
  // late a reminder can be after a suspend or a change of the clock.
  static constexpr std::chrono::milliseconds kDefaultMaxStep = std::chrono::minutes(15);

  QString filePath;                // empty: "reminders.json" in the application's data folder
  std::function<QDateTime()> now;  // empty: the system clock
  std::chrono::milliseconds maxStep = kDefaultMaxStep;
  std::shared_ptr<NotificationSink> sink;  // empty: the desktop's notification service
};

// The native side of local notifications: reminders at a moment in a named time zone, kept in one
// JSON file (owner-only, replaced atomically on every change) so that they survive a restart.
//
// Methods:
//   "zonedSchedule" {id: integer, title, body, payload: text, when: ISO 8601 date and time with its
//       offset, timeZone: IANA name} -> true. Replaces a reminder of the same id. Errors:
//       "invalid-id" (not a signed 32-bit integer), "invalid-timezone" (unknown zone),
//       "invalid-date" (no offset, an offset that is not the zone's at that moment, or a moment
//       not strictly in the future: "Must be a date in the future").
//   "cancel" {id} -> true, whether or not there was one; "invalid-id" as above.
//   "cancelAll" -> true.
//   "pendingNotificationRequests" -> [{id, title, body, payload, when}], by id.
//
// Start (on the first turn of the event loop, or at the first call): the file is read, every
// reminder whose moment passed while the application was closed is shown once and removed, and the
// timer is armed for the next one. The timer waits for the earliest UTC instant in steps of at most
// `maxStep`, reading the clock again at each step, so neither a daylight-saving change nor a change
// of the machine's time zone moves a reminder.
class LocalNotificationsPlugin : public QObject {
  Q_OBJECT
 public:
  explicit LocalNotificationsPlugin(LocalNotificationsOptions options = {}, QObject* parent = nullptr);

  static LocalNotificationsPlugin* registerWith(engine::Channels& channels, QObject* owner,
                                                LocalNotificationsOptions options = {});

  const QString& filePath() const { return m_path; }
  // The scheduled reminders, by id.
  QList<Reminder> pending() const { return m_reminders.values(); }
  bool isArmed() const { return m_timer.isActive(); }

  void handle(const QString& method, const QVariant& arguments, const engine::ChannelReply& reply);

 signals:
  // The timer was set to look again in `waitMs` milliseconds.
  void armed(qint64 waitMs);

 private:
  void start();
  void zonedSchedule(const QVariantMap& arguments, const engine::ChannelReply& reply);
  void cancel(const QVariantMap& arguments, const engine::ChannelReply& reply);
  // Replaces the reminders when the file takes the new set; answers the call either way.
  void commit(QMap<qint32, Reminder> next, const engine::ChannelReply& reply);
  // Shows and removes every reminder that is due, then arms the timer for the next one.
  void check();
  void arm();
  QDateTime now() const;

  void load();
  QString save(const QMap<qint32, Reminder>& reminders) const;

  LocalNotificationsOptions m_options;
  QString m_path;
  QMap<qint32, Reminder> m_reminders;
  QTimer m_timer;
  bool m_started = false;
};
