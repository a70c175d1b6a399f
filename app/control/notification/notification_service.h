#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

class AppHost;

namespace engine {
class Channels;
}

// A reminder as the local-notification plugin reports it.
struct PendingNotification {
  qint32 id = 0;
  QString title;
  QString body;
  QString payload;
  QDateTime when;  // with the offset it was scheduled at
};

// The application's side of the local-notification channel. Every call throws AppException with the
// plugin's message when the plugin refuses it (or there is no plugin).
class LocalNotificationsClient {
 public:
  explicit LocalNotificationsClient(engine::Channels& channels) : m_channels(channels) {}

  // `when` must carry its offset (Qt::TimeZone or Qt::OffsetFromUTC); `timeZone` is an IANA name.
  QCoro::Task<> zonedSchedule(qint32 id, QString title, QString body, QString payload, QDateTime when,
                              QString timeZone);
  QCoro::Task<> cancel(qint32 id);
  QCoro::Task<> cancelAll();
  QCoro::Task<QList<PendingNotification>> pendingNotificationRequests();

 private:
  engine::Channels& m_channels;
};

// The reminders of the application's tasks, shown by the desktop at their moment even after a
// restart. One per run, registered for the whole run.
class NotificationService : public QObject {
  Q_OBJECT
 public:
  explicit NotificationService(AppHost& host, QObject* parent = nullptr);

  // The one service of the run, registered on first use.
  static NotificationService& instance(AppHost& host);

  LocalNotificationsClient localNotifications;

  // Schedules reminder `id` at `moment`, read as a wall-clock date and time in the machine's time zone
  // (as the time-zone plugin names it), with the title "Task Reminder" and `text` as its body.
  // Throws AppException: for an id outside the signed 32-bit range (before asking the plugin), and
  // with the plugin's message when it refuses ("Must be a date in the future").
  QCoro::Task<> showScheduledNotification(qint64 id, QDateTime moment, QString text);
  // Cancels reminder `id`; nothing when there is none. Throws AppException as above.
  QCoro::Task<> cancelNotification(qint64 id);

  // The machine's zone as the time-zone plugin names it; the system's own when the plugin cannot
  // answer with a zone this machine knows.
  QCoro::Task<QTimeZone> localTimeZone();

 private:
  AppHost& m_host;
};
