#include "control/notification/notification_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/notification/notification_requests.h"
#include "model/function/timezone.h"

#include "platform/boxstore/box_store.h"
#include "platform/net/clock.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

Q_LOGGING_CATEGORY(lcNotifications, "velmora.notifications")

namespace {
const QString kListKey = QStringLiteral("notifications");
const QString kLastKey = QStringLiteral("lastNotificationTimestamp");
}  // namespace

NotificationController::NotificationController(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      service(host.registry().find<MyService>()),
      notificationsBox(service ? service->boxStore()->box(QStringLiteral("notifications")) : nullptr),
      unreadCount(0, this),
      m_host(host) {
  m_firstFetch.setSingleShot(true);
  m_firstFetch.setInterval(1000);
  connect(&m_firstFetch, &QTimer::timeout, this,
          [this] { platform::spawn("the first notification fetch", fetchNotifications()); });
}

void NotificationController::onInit() {
  notificationList = stored();
  // Stored unread notifications show on the bell before (and without) any fetch.
  recount();
  m_firstFetch.start();
}

QList<NotificationsModel> NotificationController::stored() const {
  QList<NotificationsModel> list;
  if (!notificationsBox) return list;
  for (const QVariant& entry : notificationsBox->get(kListKey).toList()) {
    try {
      list.append(NotificationsModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    } catch (const std::exception& error) {
      qCWarning(lcNotifications) << "a stored notification cannot be read:" << error.what();
    }
  }
  return list;
}

void NotificationController::store() {
  if (!notificationsBox) return;
  QVariantList maps;
  for (const NotificationsModel& model : std::as_const(notificationList))
    maps.append(QVariant::fromValue(model.toJson()));
  try {
    notificationsBox->put(kListKey, maps);
  } catch (const std::exception& error) {
    qCWarning(lcNotifications) << "the notifications cannot be stored:" << error.what();
  }
}

void NotificationController::recount() {
  int unread = 0;
  for (const NotificationsModel& model : std::as_const(notificationList)) unread += model.isRead ? 0 : 1;
  unreadCount.set(unread);
}

QCoro::Task<> NotificationController::fetchNotifications() {
  co_await fetch(QPointer<NotificationController>(this));
}

QCoro::Task<bool> NotificationController::fetch(QPointer<NotificationController> self) {
  if (!self || !self->service || !Session(self->m_host).isOpen()) co_return false;
  AppHost* host = &self->m_host;
  self->isLoading = true;
  self->update();
  const Session session(*host);
  const SessionText time = session.timeEnter();
  const std::optional<QStringList> topics = session.topicList();
  if (!time || !topics) {
    self->isLoading = false;
    self->update();
    co_return false;
  }
  const FormFields fields = notification_requests::fetch(*topics, *time);
  QList<NotificationsModel> reply;
  bool failed = false;
  try {
    RowDecoder<NotificationsModel> reader = &NotificationsModel::fromJson;
    reply = co_await CrudUpdate(*host).fetchNotification<NotificationsModel>(fields, reader);
  } catch (const std::exception& error) {
    failed = true;
    qCInfo(lcNotifications) << "fetching the notifications failed:" << error.what();
  }
  if (!self) co_return false;
  if (!failed) {
    if (reply.isEmpty()) {
      self->notificationList = self->stored();
    } else {
      // Read the box now, after the reply: an overlapping fetch may have written it meanwhile.
      const QList<NotificationsModel> known = self->stored();
      // One look-up per new item: a long reply over a long stored list stays one pass of each.
      QSet<qint64> seen;
      seen.reserve(known.size());
      for (const NotificationsModel& k : known) seen.insert(k.notificationId);
      QList<NotificationsModel> merged;
      for (const NotificationsModel& item : reply)
        if (!seen.contains(item.notificationId)) merged.append(item);
      merged.append(known);
      self->notificationList = merged;
      self->store();
      if (self->notificationsBox) {
        try {
          self->notificationsBox->put(kLastKey, reply.first().notificationTimestamp);
        } catch (const std::exception&) {
        }
      }
    }
    self->recount();
  }
  self->isLoading = false;
  self->update();
  co_return !failed;
}

void NotificationController::markAsRead(const QString& id) {
  for (NotificationsModel& model : notificationList) {
    if (QString::number(model.notificationId) != id) continue;
    model.isRead = true;
    store();
    recount();  // the bell's count follows the list at once, not only at the next fetch
    update();
    return;
  }
}

QCoro::Task<> NotificationController::deleteNotification(QString id) {
  QPointer<NotificationController> self(this);
  AppHost* host = &m_host;
  QString now;
  try {
    now = co_await timeNow(*host);
  } catch (const std::exception& error) {
    qCInfo(lcNotifications) << "no network time, nothing deleted:" << error.what();
    co_return;
  }
  if (!self) co_return;
  const auto has = [&] {
    return std::any_of(self->notificationList.begin(), self->notificationList.end(),
                       [&](const NotificationsModel& m) { return QString::number(m.notificationId) == id; });
  };
  if (!has()) co_return;
  // Pull what arrived since the last fetch before "timeEnter" moves past it; when that fails, the
  // row still goes but "timeEnter" stays, so nothing unseen is skipped.
  const bool fetched = co_await fetch(self);
  if (!self) co_return;
  if (fetched) platform::spawn("saving the notifications' time", Session(self->m_host).setTimeEnter(now));
  self->notificationList.removeIf(
      [&](const NotificationsModel& m) { return QString::number(m.notificationId) == id; });
  self->store();
  self->recount();
  self->update();
}

QString NotificationController::formatTimeAgo(const QString& timestamp) const {
  return formatTimeAgo(timestamp, m_host.clock().now());
}

QString NotificationController::formatTimeAgo(const QString& timestamp, const QDateTime& now) {
  const QDateTime then = QDateTime::fromString(timestamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!then.isValid()) return timestamp;
  // A time slightly ahead of the device's clock reads as just now.
  const qint64 s = qMax<qint64>(0, then.secsTo(now));
  const qint64 m = s / 60;
  const qint64 h = s / 3600;
  const qint64 d = s / 86400;
  if (s < 60) return QStringLiteral("%1 seconds ago").arg(s);
  if (m < 60) return QStringLiteral("%1 minutes ago").arg(m);
  if (h < 24) return QStringLiteral("%1 hours ago").arg(h);
  if (d < 7) return QStringLiteral("%1 days ago").arg(d);
  if (d < 30) return QStringLiteral("%1 weeks ago").arg(d / 7);
  if (d < 365) return QStringLiteral("%1 months ago").arg(d / 30);
  return QStringLiteral("%1 years ago").arg(d / 365);
}
