/*
 * Sends a due reminder to the desktop's notification service over D-Bus and falls back to a notice
 * inside the application's window when that does not work. show() sends the call and returns; the
 * answer comes on a later turn of the event loop and either ends the matter or leads to
 * showInWindow(). The outcome is reported through handled(), which fires before show() returns
 * when the bus is not connected. Notices are children of the window they cover, and arrange()
 * restacks them when one is shown or hidden or the window is resized.
 */
#include "plugins/local_notifications/notification_sink.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNotificationSink, "velmora.runner.notifications.sink")

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that is there answers at once; one that hangs should not keep the reminder from the
// user for long.
constexpr int kCallTimeoutMs = 10000;
constexpr int kNoticeMargin = 12;
constexpr int kNoticeGap = 8;
}  // namespace

DesktopNotificationSink::DesktopNotificationSink(QObject* parent) : QObject(parent) {}

DesktopNotificationSink::DesktopNotificationSink(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

void DesktopNotificationSink::show(const Reminder& reminder) {
  qCDebug(lcNotificationSink).noquote() << "reminder" << reminder.id << reminder.title << reminder.body;
  // The connection is made once and kept for later reminders; one handed to the constructor is
  // used as it is.
  if (!m_bus) m_bus = QDBusConnection::sessionBus();
  if (!m_bus->isConnected()) {
    qCDebug(lcNotificationSink) << "no session bus; reminder" << reminder.id << "shown in the window";
    showInWindow(reminder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // In order: application name, id of the notification to replace (0 for none), icon, title, body,
  // actions, hints and expiry, where -1 leaves the time to the service. The casts fix the D-Bus
  // types, which are part of the call's signature.
  call << QStringLiteral("Velmora") << uint(0) << QString() << reminder.title << reminder.body
       << QStringList() << QVariantMap() << qint32(-1);
  // Without a service the bus itself answers with an error, so the fallback needs no check before.
  auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, kCallTimeoutMs), this);
  // The reminder is captured by value, since the caller's reference may be gone when the answer
  // comes.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, reminder] {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (!reply.isError()) {
      emit handled(reminder.id, Route::Desktop);
      return;
    }
    qCInfo(lcNotificationSink).noquote() << "the desktop did not take reminder" << reminder.id << "("
                                         << reply.error().name() << "); shown in the window";
    showInWindow(reminder);
  });
}

QWidget* DesktopNotificationSink::noticeWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* fallback = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // A popup or tooltip soon closes and would take the notice, its child, with it.
    if (!widget->isVisible() || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
      continue;
    if (qobject_cast<QMainWindow*>(widget)) return widget;
    if (!fallback) fallback = widget;
  }
  return fallback;
}

void DesktopNotificationSink::showInWindow(const Reminder& reminder) {
  QWidget* window = noticeWindow();
  if (!window) {
    qCWarning(lcNotificationSink) << "reminder" << reminder.id
                                  << "could not be shown: no notification service"
                                  << "and no window";
    emit handled(reminder.id, Route::Nowhere);
    return;
  }
  ReminderNotice::showOn(window, reminder.title, reminder.body, m_noticeLifetimeMs);
  emit handled(reminder.id, Route::Window);
}

ReminderNotice::ReminderNotice(QWidget* window, const QString& title, const QString& body) : QFrame(window) {
  setObjectName(QStringLiteral("reminderNotice"));
  // The timer and a click both end in close(), which with this attribute also deletes the notice.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setToolTip(tr("Click to close"));

  auto* layout = new QVBoxLayout(this);
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setObjectName(QStringLiteral("reminderNoticeTitle"));
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  auto* bodyLabel = new QLabel(body, this);
  bodyLabel->setObjectName(QStringLiteral("reminderNoticeBody"));
  for (QLabel* label : {titleLabel, bodyLabel}) {
    // User text: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The labels leave mouse events alone, so a click on the text reaches the notice's own
    // mouseReleaseEvent().
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(label);
  }
  bodyLabel->setVisible(!body.isEmpty());
  window->installEventFilter(this);
}

ReminderNotice* ReminderNotice::showOn(QWidget* window, const QString& title, const QString& body,
                                       int lifetimeMs) {
  auto* notice = new ReminderNotice(window, title, body);
  // The notice is the timer's context object, so a notice clicked away earlier cancels its pending
  // close.
  QTimer::singleShot(lifetimeMs, notice, &QWidget::close);
  // A child added to a visible window stays hidden until shown, and arrange() skips hidden
  // notices, so this must come first.
  notice->show();
  notice->raise();
  arrange(window);
  return notice;
}

void ReminderNotice::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  close();
}

void ReminderNotice::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // The notices below move up once this one is gone.
  if (QWidget* window = parentWidget())
    QMetaObject::invokeMethod(
        window, [window] { arrange(window); }, Qt::QueuedConnection);
}

bool ReminderNotice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) arrange(parentWidget());
  return QFrame::eventFilter(watched, event);
}

void ReminderNotice::arrange(QWidget* window) {
  // The width follows the window between 160 and 420: a window 300 wide gives 276, placed 12 from
  // the left, and one 1000 wide gives 420, placed at 290. If the first notice is 60 high, the
  // second starts at 12 + 60 + 8 = 80.
  const int width = qBound(160, window->width() - 2 * kNoticeMargin, 420);
  int top = kNoticeMargin;
  for (QObject* child : window->children()) {
    auto* notice = qobject_cast<ReminderNotice*>(child);
    // A closed notice is hidden at once and deleted on a later turn.
    if (!notice || notice->isHidden()) continue;
    const int height =
        notice->heightForWidth(width) > 0 ? notice->heightForWidth(width) : notice->sizeHint().height();
    notice->setGeometry((window->width() - width) / 2, top, width, height);
    top += height + kNoticeGap;
  }
}
