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
#include "platform/tasks/release_in_background.h"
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
  {
    // For the whole run, not for the page that registers this controller.
    const platform::Registry::ScopeGuard permanent(host.registry(), platform::kPermanentScope);
    m_deleted = host.registry().put<DeletedNotifications>([] { return new DeletedNotifications; });
  }
  if (notificationsBox) connect(notificationsBox, &platform::Box::changed, this, [this] { ++m_boxChanges; });
  m_firstFetch.setSingleShot(true);
  m_firstFetch.setInterval(1000);
  connect(&m_firstFetch, &QTimer::timeout, this,
          [this] { platform::spawn("the first notification fetch", fetchNotifications()); });
}

// The list runs to tens of thousands for a firm and the home page's controller goes each time a tile
// replaces the home page: the list is freed on a worker, not in that turn.
NotificationController::~NotificationController() {
  platform::releaseInBackground(std::move(notificationList));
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

NotificationController::Counted NotificationController::counted(QList<NotificationsModel> list) {
  Counted made{std::move(list), 0};
  for (const NotificationsModel& model : std::as_const(made.list)) made.unread += model.isRead ? 0 : 1;
  return made;
}

QList<NotificationsModel> NotificationController::merge(const QList<NotificationsModel>& known,
                                                        const QList<NotificationsModel>& reply,
                                                        const QSet<qint64>& deleted) {
  if (reply.isEmpty()) return known;
  // One look-up per new item: a long reply over a long stored list stays one pass of each.
  QSet<qint64> seen;
  seen.reserve(known.size());
  for (const NotificationsModel& k : known) seen.insert(k.notificationId);
  QList<NotificationsModel> merged;
  merged.reserve(reply.size() + known.size());
  for (const NotificationsModel& item : reply)
    if (!seen.contains(item.notificationId) && !deleted.contains(item.notificationId)) merged.append(item);
  merged.append(known);
  return merged;
}

QCoro::Task<bool> NotificationController::boxSettled(QPointer<NotificationController> self) {
  const QPointer<platform::Box> box = self ? self->notificationsBox : nullptr;
  if (!box) co_return bool(self);
  co_await box->loaded();
  // The page's controller and the home screen's follow each other; the one that went may have left
  // a write under way, which holds the newest list.
  if (box) co_await box->replacementsDone();
  co_return bool(self);
}

QCoro::Task<> NotificationController::loadStored(QPointer<NotificationController> self) {
  if (!self || !self->notificationsBox) co_return;
  for (;;) {
    if (!co_await boxSettled(self)) co_return;
    const QPointer<platform::Box> box = self->notificationsBox;
    // A fetch or a change that came first has the newer list.
    if (!box || self->m_generation != 0) co_return;
    if (box->isReplacing()) continue;
    const QVariant value = box->get(kListKey);
    const quint64 boxChanges = self->m_boxChanges;
    std::function<Counted()> read = [value] { return counted(readStored(value)); };
    Counted made = co_await platform::onWorker(std::move(read));
    if (!self || self->m_generation != 0) {
      platform::releaseInBackground(std::move(made));
      co_return;
    }
    if (self->m_boxChanges != boxChanges) {  // written meanwhile: read again
      platform::releaseInBackground(std::move(made));
      continue;
    }
    self->takeList(std::move(made));
    ++self->m_generation;
    self->update();
    co_return;
  }
}

QCoro::Task<> NotificationController::store() {
  ++m_writing;
  return write(QPointer<NotificationController>(this), notificationsBox, notificationList, m_last);
}

QCoro::Task<> NotificationController::write(QPointer<NotificationController> self,
                                            QPointer<platform::Box> box, QList<NotificationsModel> list,
                                            QVariant last) {
  struct Done {
    QPointer<NotificationController> self;
    ~Done() {
      if (self) --self->m_writing;
    }
  } done{self};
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

QSet<qint64>& NotificationController::deletedIds() {
  const Session session(m_host);
  return m_deleted->of(session.company().orEmpty() + QLatin1Char('/') + session.id().orEmpty());
}

void NotificationController::takeList(Counted made) {
  platform::releaseInBackground(std::exchange(notificationList, std::move(made.list)));
  unreadCount.set(made.unread);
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
  if (!self) {
    platform::releaseInBackground(std::move(reply));
    co_return false;
  }
  if (!failed) {
    // Merged on a worker, into the newest list as it is after the reply: an overlapping fetch, a
    // mark or a deletion may have changed it meanwhile, and again while the merge runs. The lists
    // it reads are handed to the worker, and those it leaves are freed on one: a periodic fetch of
    // a firm's tens of thousands costs the UI thread a swap.
    Counted merged;
    for (;;) {
      const bool fromBox = self->notificationsBox && self->m_writing == 0;
      if (fromBox) {
        if (!co_await boxSettled(self)) {
          platform::releaseInBackground(std::move(reply));
          co_return false;
        }
        // One of this controller's writes may have started while this waited.
        if (self->m_writing != 0) continue;
      }
      const quint64 generation = self->m_generation;
      const quint64 boxChanges = self->m_boxChanges;
      std::function<Counted()> work =
          [fromBox, storedValue = fromBox ? self->notificationsBox->get(kListKey) : QVariant(),
           current = fromBox ? QList<NotificationsModel>() : self->notificationList, reply,
           deleted = self->deletedIds()] {
            return counted(merge(fromBox ? readStored(storedValue) : current, reply, deleted));
          };
      merged = co_await crud_detail::onWorkerFor(QPointer<AppHost>(host), std::move(work));
      if (!self) {
        platform::releaseInBackground(std::move(merged), std::move(reply));
        co_return false;
      }
      if (self->m_generation == generation && (!fromBox || self->m_boxChanges == boxChanges)) break;
      platform::releaseInBackground(std::exchange(merged, Counted()));
    }
    self->takeList(std::move(merged));
    ++self->m_generation;
    if (!reply.isEmpty()) {
      self->m_last = reply.first().notificationTimestamp;
      // Rows already known are in the reply alone: freed on a worker too.
      platform::releaseInBackground(std::move(reply));
      co_await self->store();
      if (!self) co_return false;
    }
  }
  self->isLoading = false;
  self->update();
  co_return !failed;
}

void NotificationController::markAsRead(const QString& id) {
  for (NotificationsModel& model : notificationList) {
    if (QString::number(model.notificationId) != id) continue;
    model.isRead = true;
    ++m_generation;
    platform::spawn("storing the notifications", store());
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
  const auto matches = [&](const NotificationsModel& m) { return QString::number(m.notificationId) == id; };
  if (std::none_of(self->notificationList.begin(), self->notificationList.end(), matches)) co_return;
  // Pull what arrived since the last fetch before "timeEnter" moves past it; when that fails, the
  // row still goes but "timeEnter" stays, so nothing unseen is skipped (and the row, sent again,
  // stays deleted for this run).
  const bool fetched = co_await fetch(self);
  if (!self) co_return;
  if (fetched) platform::spawn("saving the notifications' time", Session(self->m_host).setTimeEnter(now));
  bool ok = false;
  const qint64 number = id.toLongLong(&ok);
  if (ok) self->deletedIds().insert(number);
  // Gone already when a deletion of the same row ran meanwhile.
  if (self->notificationList.removeIf(matches) == 0) co_return;
  ++self->m_generation;
  platform::spawn("storing the notifications", self->store());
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
