#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QFrame>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;

// One scheduled reminder. `when` carries the reminder's own time zone, so it reads as the
// wall-clock time the user chose; its UTC instant is what the timers wait for.
struct Reminder {
  qint32 id = 0;
  QString title;
  QString body;
  QString payload;
  QDateTime when;
  QString timeZone;  // IANA name
};

// Where a due reminder goes. Tests hand in their own.
class NotificationSink {
 public:
  virtual ~NotificationSink() = default;
  virtual void show(const Reminder& reminder) = 0;
};

// The desktop's notification service (org.freedesktop.Notifications on the session bus), called
// asynchronously. When there is no session bus, or no such service on it, or it refuses the call,
// the reminder is shown as a ReminderNotice on top of the application's window instead.
class DesktopNotificationSink : public QObject, public NotificationSink {
  Q_OBJECT
 public:
  enum class Route { Desktop, Window, Nowhere };
  Q_ENUM(Route)

  explicit DesktopNotificationSink(QObject* parent = nullptr);
  // `bus`: the connection to call the service on; a test hands in one that is not connected.
  explicit DesktopNotificationSink(QDBusConnection bus, QObject* parent = nullptr);

  void show(const Reminder& reminder) override;

  // How long an in-window notice stays, in milliseconds.
  void setNoticeLifetime(int milliseconds) { m_noticeLifetimeMs = milliseconds; }

  // The window an in-window notice goes on: the active window, else a visible main window, else any
  // visible top-level window; null when there is none.
  static QWidget* noticeWindow();

 signals:
  // Where reminder `id` went, once that is known.
  void handled(qint32 id, DesktopNotificationSink::Route route);

 private:
  void showInWindow(const Reminder& reminder);

  // The session bus is connected to at the first reminder, not at start-up.
  std::optional<QDBusConnection> m_bus;
  int m_noticeLifetimeMs = 8000;
};

// A small transient notice at the top of a window: the title and the body as plain text. It closes
// itself after its lifetime or when clicked; notices shown together are stacked.
class ReminderNotice : public QFrame {
  Q_OBJECT
 public:
  // Shows a notice on `window` (which owns it).
  static ReminderNotice* showOn(QWidget* window, const QString& title, const QString& body, int lifetimeMs);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReminderNotice(QWidget* window, const QString& title, const QString& body);
  // Places every notice of `window` from its top edge down, centred.
  static void arrange(QWidget* window);
};
