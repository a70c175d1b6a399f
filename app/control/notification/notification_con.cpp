#include "control/notification/notification_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/notification/notification_requests.h"
#include "model/function/timezone.h"

#include "platform/boxstore/box_store.h"
#include "platform/net/clock.h"
#include "platform/tasks/on_worker.h"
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
  // Stored unread notifications show on the bell before (and without) any fetch.
  platform::spawn("reading the stored notifications", loadStored(QPointer<NotificationController>(this)));
  m_firstFetch.start();
}

// The stored list runs to thousands for a firm: it is read and written on a worker, from and to a
// copy of the box's value, and the UI thread only swaps the results in.
QList<NotificationsModel> NotificationController::readStored(const QVariant& value) {
  QList<NotificationsModel> list;
  const QVariantList entries = value.toList();
  list.reserve(entries.size());
  for (const QVariant& entry : entries) {
    try {
      list.append(NotificationsModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    } catch (const std::exception& error) {
      qCWarning(lcNotifications) << "a stored notification cannot be read:" << error.what();
    }
  }
  return list;
}

QCoro::Task<> NotificationController::loadStored(QPointer<NotificationController> self) {
  if (!self || !self->notificationsBox) co_return;
  const QPointer<platform::Box> box = self->notificationsBox;
  co_await box->loaded();
  if (!self || !box) co_return;
  const QVariant value = box->get(kListKey);
  const quint64 generation = self->m_generation;
  std::function<QList<NotificationsModel>()> read = [value] { return readStored(value); };
  QList<NotificationsModel> list = co_await platform::onWorker(std::move(read));
  // A fetch or a change that came first has the newer list.
  if (!self || self->m_generation != generation) co_return;
  self->notificationList = std::move(list);
  self->recount();
  self->update();
}

void NotificationController::store() {
  ++m_generation;
  platform::spawn("storing the notifications", write(notificationsBox, notificationList, QVariant()));
}

QCoro::Task<> NotificationController::write(QPointer<platform::Box> box, QList<NotificationsModel> list,
                                            QVariant last) {
  if (!box) co_return;
  if (!last.isValid()) last = box->get(kLastKey);
  std::function<QList<QPair<platform::BoxKey, QVariant>>()> make = [list = std::move(list), last] {
    QVariantList maps;
    maps.reserve(list.size());
    for (const NotificationsModel& model : list) maps.append(QVariant::fromValue(model.toJson()));
    QList<QPair<platform::BoxKey, QVariant>> entries{{platform::BoxKey(kListKey), maps}};
    if (last.isValid()) entries.append({platform::BoxKey(kLastKey), last});
    return entries;
  };
  try {
    // A newer write started meanwhile holds the newer list: this one is dropped then.
    co_await box->replaceEntriesInBackground(std::move(make));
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
    // Merged with the box as it is now, after the reply: an overlapping fetch may have written it
    // meanwhile. The reading, merging and writing of the lists happen on workers.
    const QPointer<platform::Box> box = self->notificationsBox;
    const QVariant storedValue = box ? box->get(kListKey) : QVariant();
    std::function<QList<NotificationsModel>()> merge = [storedValue, reply] {
      const QList<NotificationsModel> known = readStored(storedValue);
      if (reply.isEmpty()) return known;
      // One look-up per new item: a long reply over a long stored list stays one pass of each.
      QSet<qint64> seen;
      seen.reserve(known.size());
      for (const NotificationsModel& k : known) seen.insert(k.notificationId);
      QList<NotificationsModel> merged;
      merged.reserve(reply.size() + known.size());
      for (const NotificationsModel& item : reply)
        if (!seen.contains(item.notificationId)) merged.append(item);
      merged.append(known);
      return merged;
    };
    QList<NotificationsModel> merged =
        co_await crud_detail::onWorkerFor(QPointer<AppHost>(host), std::move(merge));
    if (!self) co_return false;
    self->notificationList = merged;
    ++self->m_generation;
    if (!reply.isEmpty()) {
      const QVariant last = reply.first().notificationTimestamp;
      co_await write(box, std::move(merged), last);
      if (!self) co_return false;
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
