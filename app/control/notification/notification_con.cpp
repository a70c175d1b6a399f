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

#include <QCoro/QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcNotifications, "velmora.notifications")

namespace {
const QString kListKey = QStringLiteral("notifications");
const QString kLastKey = QStringLiteral("lastNotificationTimestamp");

// The number a card names its notification by; none for a text no notification's number reads as.
std::optional<qint64> idOf(const QString& id) {
  bool ok = false;
  const qint64 number = id.toLongLong(&ok);
  if (!ok || QString::number(number) != id) return std::nullopt;
  return number;
}

// Rows with texts of their own, for a list kept for the run (tens of thousands of rows). A decoded
// row's texts are made among the blocks of its parse, which the row would hold on to once the parse
// is freed: each text gets a block of its own instead, next to the row's others, and the texts that
// rows repeat (a topic, a type, a page, a title) are shared between them.
class CompactRows {
 public:
  NotificationsModel operator()(const NotificationsModel& model) {
    NotificationsModel copy = model;
    for (QString* text : {&copy.notificationTimestamp, &copy.notificationBody, &copy.notificationContent})
      *text = QString(text->constData(), text->size());
    for (QString* text :
         {&copy.notificationTitle, &copy.notificationTopic, &copy.notificationType, &copy.notificationPage})
      *text = shared(*text);
    return copy;
  }

 private:
  QString shared(const QString& text) {
    auto known = m_texts.constFind(text);
    if (known == m_texts.cend()) known = m_texts.insert(QString(text.constData(), text.size()));
    return *known;
  }

  QSet<QString> m_texts;
};

void endWaits(std::vector<std::shared_ptr<QPromise<void>>>& waiters) {
  for (const std::shared_ptr<QPromise<void>>& waiter : std::exchange(waiters, {})) waiter->finish();
}

// Until endWaits(waiters) or until the waiters are dropped (their owner went).
QCoro::Task<> waitIn(std::vector<std::shared_ptr<QPromise<void>>>& waiters) {
  auto waiter = std::make_shared<QPromise<void>>();
  QFuture<void> ended = waiter->future();
  waiter->start();
  waiters.push_back(std::move(waiter));
  co_await ended;
}
}  // namespace

void KeptNotifications::follow(platform::Box* box) {
  if (box == m_box) return;
  disconnect(m_following);
  drop();
  m_box = box;
  m_changes = 0;
  if (box)
    m_following = connect(box, &platform::Box::changed, this, [this] {
      ++m_changes;
      drop();
    });
}

void KeptNotifications::keep(const platform::Box* box, const CountedNotifications& list, quint64 changes) {
  if (!box || box != m_box || changes != m_changes) return;
  drop();
  m_list = list;
}

std::optional<CountedNotifications> KeptNotifications::of(const platform::Box* box) const {
  if (!box || box != m_box) return std::nullopt;
  return m_list;
}

void KeptNotifications::drop() {
  // The last holder of a list of tens of thousands frees it on a worker.
  if (m_list) platform::releaseInBackground(std::exchange(m_list, std::nullopt));
}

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
    m_kept = host.registry().put<KeptNotifications>([] { return new KeptNotifications; });
  }
  m_kept->follow(notificationsBox);
  if (notificationsBox) connect(notificationsBox, &platform::Box::changed, this, [this] { ++m_boxChanges; });
  m_firstFetch.setSingleShot(true);
  m_firstFetch.setInterval(1000);
  connect(&m_firstFetch, &QTimer::timeout, this,
          [this] { platform::spawn("the first notification fetch", fetchNotifications()); });
}

// The list runs to tens of thousands for a firm and the home page's controller goes each time a tile
// replaces the home page: the list is freed on a worker, not in that turn. Marks and deletions still
// queued are made and written by the worker that writes the box (the store finishes its writes when
// the program ends).
NotificationController::~NotificationController() {
  if (!m_edits.isEmpty())
    platform::spawn("storing the notifications",
                    write({}, notificationsBox, {}, current(), m_last, std::exchange(m_edits, {})));
  platform::releaseInBackground(std::move(notificationList), std::move(m_index));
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
  CompactRows compact;
  for (const QVariant& entry : entries) {
    try {
      list.append(compact(NotificationsModel::fromJson(QJsonObject::fromVariantMap(entry.toMap()))));
    } catch (const std::exception& error) {
      qCWarning(lcNotifications) << "a stored notification cannot be read:" << error.what();
    }
  }
  return list;
}

NotificationController::Counted NotificationController::counted(QList<NotificationsModel> list) {
  Counted made{std::move(list), {}, 0};
  made.index.reserve(made.list.size());
  // From the end, so that an id listed twice keeps its first row.
  for (qsizetype row = made.list.size() - 1; row >= 0; --row) {
    const NotificationsModel& model = made.list.at(row);
    made.unread += model.isRead ? 0 : 1;
    made.index.insert(model.notificationId, row);
  }
  return made;
}

QList<NotificationsModel> NotificationController::edited(QList<NotificationsModel> list,
                                                         const QList<Edit>& edits) {
  QSet<qint64> marks;
  QSet<qint64> gone;
  for (const Edit& edit : edits) (edit.remove ? gone : marks).insert(edit.id);
  // The first row of each id marked, as the index finds it.
  for (auto row = list.begin(); !marks.isEmpty() && row != list.end(); ++row)
    if (marks.remove(row->notificationId)) row->isRead = true;
  if (!gone.isEmpty())
    list.removeIf([&gone](const NotificationsModel& model) { return gone.contains(model.notificationId); });
  return list;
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
  CompactRows compact;
  for (const NotificationsModel& item : reply)
    if (!seen.contains(item.notificationId) && !deleted.contains(item.notificationId))
      merged.append(compact(item));
  merged.append(known);
  return merged;
}

QCoro::Task<QList<NotificationsModel>> NotificationController::readBoxList(QPointer<platform::Box> box) {
  // The box keeps the list as its stored bytes (compressed), which a read on this thread would
  // decode here: tens of thousands of notifications are read on a worker.
  auto stored = std::make_shared<QList<NotificationsModel>>();
  if (box) {
    std::function<void(const platform::BoxKey&, const QVariant&)> visit =
        [stored](const platform::BoxKey& key, const QVariant& value) {
          if (key == platform::BoxKey(kListKey)) *stored = readStored(value);
        };
    try {
      co_await box->visitInBackground(std::move(visit));
    } catch (const std::exception& error) {
      qCWarning(lcNotifications) << "the stored notifications cannot be read:" << error.what();
    }
  }
  co_return std::move(*stored);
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
    // Another controller of the run read or wrote the box's list: taken as it is.
    if (std::optional<Counted> kept = self->m_kept->of(box)) {
      self->takeList(std::move(*kept));
      ++self->m_generation;
      self->update();
      co_return;
    }
    const quint64 boxChanges = self->m_boxChanges;
    const quint64 keptAt = self->m_kept->changes();
    Counted made;
    {
      QList<NotificationsModel> stored = co_await readBoxList(box);
      std::function<Counted()> read = [stored = std::move(stored)]() mutable {
        return counted(std::move(stored));
      };
      made = co_await platform::onWorker(std::move(read));
    }
    if (!self || self->m_generation != 0) {
      platform::releaseInBackground(std::move(made));
      co_return;
    }
    if (self->m_boxChanges != boxChanges) {  // written meanwhile: read again
      platform::releaseInBackground(std::move(made));
      continue;
    }
    self->m_kept->keep(box, made, keptAt);
    self->takeList(std::move(made));
    ++self->m_generation;
    self->update();
    co_return;
  }
}

QCoro::Task<> NotificationController::store() {
  ++m_writing;
  return write(QPointer<NotificationController>(this), notificationsBox, m_kept, current(), m_last, {});
}

QCoro::Task<> NotificationController::write(QPointer<NotificationController> self,
                                            QPointer<platform::Box> box, QPointer<KeptNotifications> kept,
                                            Counted list, QVariant last, QList<Edit> edits) {
  struct Done {
    QPointer<NotificationController> self;
    ~Done() {
      if (self) --self->m_writing;
    }
  } done{self};
  // The list may be the last holder of its rows by the time the write ends.
  if (!box) {
    platform::releaseInBackground(std::move(list));
    co_return;
  }
  if (!last.isValid()) last = box->get(kLastKey);
  // The list written is the box's once it is swapped in, unless the box changed meanwhile.
  const bool keeps = kept && edits.isEmpty();
  const quint64 keptAt = kept ? kept->changes() : 0;
  std::function<QList<QPair<platform::BoxKey, QVariant>>()> make = [list = list.list, last,
                                                                    edits = std::move(edits)] {
    const QList<NotificationsModel> written = edits.isEmpty() ? list : edited(list, edits);
    QVariantList maps;
    maps.reserve(written.size());
    for (const NotificationsModel& model : written) maps.append(QVariant::fromValue(model.toJson()));
    QList<QPair<platform::BoxKey, QVariant>> entries{{platform::BoxKey(kListKey), maps}};
    if (last.isValid()) entries.append({platform::BoxKey(kLastKey), last});
    return entries;
  };
  try {
    // A newer write started meanwhile holds the newer list: this one is dropped then.
    const bool written = co_await box->replaceEntriesInBackground(std::move(make));
    // Its swap is the one change since it started.
    if (written && keeps && kept) kept->keep(box, list, keptAt + 1);
  } catch (const std::exception& error) {
    qCWarning(lcNotifications) << "the notifications cannot be stored:" << error.what();
  }
  platform::releaseInBackground(std::move(list));
}

QSet<qint64>& NotificationController::deletedIds() {
  const Session session(m_host);
  return m_deleted->of(session.company().orEmpty() + QLatin1Char('/') + session.id().orEmpty());
}

void NotificationController::takeList(Counted made) {
  platform::releaseInBackground(std::exchange(notificationList, std::move(made.list)),
                                std::exchange(m_index, std::move(made.index)));
  m_listUnread = made.unread;
  showCount();
}

void NotificationController::showCount() {
  int unread = m_listUnread;
  QSet<qint64> counted;
  for (const Edit& edit : std::as_const(m_edits)) {
    if (counted.contains(edit.id)) continue;  // a mark, then a deletion of the same row
    counted.insert(edit.id);
    const qsizetype row = m_index.value(edit.id, -1);
    if (row >= 0 && !notificationList.at(row).isRead) --unread;
  }
  unreadCount.set(unread);
}

const NotificationsModel* NotificationController::find(const QString& id) const {
  const std::optional<qint64> number = idOf(id);
  const qsizetype row = number ? m_index.value(*number, -1) : -1;
  return row >= 0 ? &notificationList.at(row) : nullptr;
}

bool NotificationController::isQueued(qint64 id) const {
  return std::any_of(m_edits.cbegin(), m_edits.cend(), [id](const Edit& edit) { return edit.id == id; });
}

bool NotificationController::isListed(qint64 id) const {
  if (!m_index.contains(id)) return false;
  return std::none_of(m_edits.cbegin(), m_edits.cend(),
                      [id](const Edit& edit) { return edit.remove && edit.id == id; });
}

QCoro::Task<> NotificationController::fetchNotifications() {
  return fetchOnce(QPointer<NotificationController>(this));
}

// The home page's controller and the one it registers each start a fetch a second after they are
// made, and a page may ask again while a fetch runs: one request for the same list at a time.
QCoro::Task<> NotificationController::fetchOnce(QPointer<NotificationController> self) {
  if (!self) co_return;
  if (self->m_fetching) {
    // A controller that goes drops its waiters, which ends the wait.
    co_await waitIn(self->m_fetchWaiters);
    co_return;
  }
  struct Running {
    QPointer<NotificationController> self;
    ~Running() {
      if (!self) return;
      self->m_fetching = false;
      endWaits(self->m_fetchWaiters);
    }
  } running{self};
  self->m_fetching = true;
  co_await fetch(self);
}

QCoro::Task<bool> NotificationController::fetch(QPointer<NotificationController> self) {
  if (!self || !self->service || !Session(self->m_host).isOpen()) co_return false;
  AppHost* host = &self->m_host;
  // Loading while any fetch runs: a deletion's fetch may overlap the periodic one.
  struct Loading {
    QPointer<NotificationController> self;
    explicit Loading(QPointer<NotificationController> controller) : self(std::move(controller)) {
      ++self->m_loads;
      self->isLoading = true;
      self->update();
    }
    ~Loading() {
      if (!self) return;
      self->isLoading = --self->m_loads > 0;
      self->update();
    }
  } loading{self};
  const Session session(*host);
  const SessionText time = session.timeEnter();
  const std::optional<QStringList> topics = session.topicList();
  if (!time || !topics) co_return false;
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
    bool grew = false;
    bool fromBox = false;
    for (;;) {
      fromBox = self->notificationsBox && self->m_writing == 0;
      // The box's list as a controller of the run last read or wrote it, unless a write under way
      // brings a newer one.
      std::optional<Counted> kept;
      if (fromBox && !self->notificationsBox->isReplacing()) kept = self->m_kept->of(self->notificationsBox);
      if (fromBox && !kept) {
        if (!co_await boxSettled(self)) {
          platform::releaseInBackground(std::move(reply));
          co_return false;
        }
        // One of this controller's writes may have started while this waited.
        if (self->m_writing != 0) continue;
        kept = self->m_kept->of(self->notificationsBox);
      }
      const quint64 generation = self->m_generation;
      const quint64 boxChanges = self->m_boxChanges;
      QList<NotificationsModel> current;
      qsizetype known = 0;
      if (kept) {
        current = std::move(kept->list);
        platform::releaseInBackground(std::exchange(kept, std::nullopt));
      } else if (fromBox) {
        current = co_await readBoxList(self->notificationsBox);
        if (!self) {
          platform::releaseInBackground(std::move(current), std::move(reply));
          co_return false;
        }
      } else {
        current = self->notificationList;
      }
      known = current.size();
      std::function<Counted()> work = [current = std::move(current), reply, deleted = self->deletedIds()] {
        return counted(merge(current, reply, deleted));
      };
      merged = co_await crud_detail::onWorkerFor(QPointer<AppHost>(host), std::move(work));
      if (!self) {
        platform::releaseInBackground(std::move(merged), std::move(reply));
        co_return false;
      }
      if (self->m_generation == generation && (!fromBox || self->m_boxChanges == boxChanges)) {
        // The merge only adds the reply's rows that are new here.
        grew = merged.list.size() != known;
        break;
      }
      platform::releaseInBackground(std::exchange(merged, Counted()));
    }
    self->takeList(std::move(merged));
    ++self->m_generation;
    // The box holds what was merged with nothing new (its time apart, put below).
    const bool boxHoldsList = fromBox && !grew;
    if (!reply.isEmpty()) {
      self->m_last = reply.constFirst().notificationTimestamp;
      // Rows already known are in the reply alone: freed on a worker too.
      platform::releaseInBackground(std::move(reply));
      if (grew) {
        co_await self->store();
        if (!self) co_return false;
      } else if (self->notificationsBox &&
                 self->notificationsBox->get(platform::BoxKey(kLastKey)) != self->m_last) {
        // Nothing new: the list stored (or being stored) is this one, and only the time of the
        // newest row is written. A periodic fetch of a firm's tens of thousands rewrote them all.
        self->notificationsBox->put(platform::BoxKey(kLastKey), self->m_last);
      }
    }
    if (boxHoldsList) self->m_kept->keep(self->notificationsBox, self->current(), self->m_kept->changes());
  }
  co_return !failed;
}

void NotificationController::markAsRead(const QString& id) {
  const std::optional<qint64> number = idOf(id);
  const qsizetype row = number ? m_index.value(*number, -1) : -1;
  // Read already, or being marked or deleted: nothing changes.
  if (row < 0 || notificationList.at(row).isRead || isQueued(*number)) return;
  edit({*number, false});
}

void NotificationController::edit(Edit edit) {
  m_edits.append(edit);
  showCount();  // the bell follows at once, not only once the list is edited
  if (m_editing) return;
  m_editing = true;
  platform::spawn("editing the notifications", applyEdits(QPointer<NotificationController>(this)));
}

// The edits queued so far are made on a worker, to a copy shared with the list until the edit
// writes to it; the edited list is swapped in, then written. A list swapped in meanwhile (a merge)
// has them made again on it; those queued meanwhile follow in the next round.
QCoro::Task<> NotificationController::applyEdits(QPointer<NotificationController> self) {
  struct Done {
    QPointer<NotificationController> self;
    ~Done() {
      if (!self) return;
      self->m_editing = false;
      endWaits(self->m_editWaiters);
    }
  } done{self};
  while (self && !self->m_edits.isEmpty()) {
    const quint64 generation = self->m_generation;
    const QList<Edit> edits = self->m_edits;
    std::function<Counted()> work = [list = self->notificationList, edits] {
      return counted(edited(list, edits));
    };
    Counted made = co_await platform::onWorker(std::move(work));
    if (!self || self->m_generation != generation) {
      platform::releaseInBackground(std::move(made));
      continue;
    }
    self->m_edits.remove(0, edits.size());
    self->takeList(std::move(made));
    ++self->m_generation;
    platform::spawn("storing the notifications", self->store());
    self->update();
  }
}

QCoro::Task<> NotificationController::editsDone(QPointer<NotificationController> self) {
  while (self && self->m_editing) co_await waitIn(self->m_editWaiters);
}

QCoro::Task<> NotificationController::deleteNotification(QString id) {
  return remove(QPointer<NotificationController>(this), std::move(id));
}

QCoro::Task<> NotificationController::remove(QPointer<NotificationController> self, QString id) {
  if (!self) co_return;
  AppHost* host = &self->m_host;
  const std::optional<qint64> number = idOf(id);
  QString now;
  try {
    now = co_await timeNow(*host);
  } catch (const std::exception& error) {
    qCInfo(lcNotifications) << "no network time, nothing deleted:" << error.what();
    co_return;
  }
  if (!self || !number || !self->isListed(*number)) co_return;
  // Pull what arrived since the last fetch before "timeEnter" moves past it; when that fails, the
  // row still goes but "timeEnter" stays, so nothing unseen is skipped (and the row, sent again,
  // stays deleted for this run).
  const bool fetched = co_await fetch(self);
  if (!self) co_return;
  if (fetched) platform::spawn("saving the notifications' time", Session(self->m_host).setTimeEnter(now));
  self->deletedIds().insert(*number);
  // Gone already, or going, when a deletion of the same row ran meanwhile.
  if (self->isListed(*number)) self->edit({*number, true});
  co_await editsDone(self);
}

QString NotificationController::formatTimeAgo(const QString& timestamp) const {
  return formatTimeAgo(timestamp, m_host.clock().now());
}

QString NotificationController::formatTimeAgo(const QString& timestamp, const QDateTime& now) {
  // "yyyy-MM-dd HH:mm:ss" in the device's zone. Read by parts and placed in the zone once: the
  // format parser and a local time's conversion ask the C library for the zone at every step, which
  // reads its file again (about 40 microseconds a stamp, in every card and in its key).
  static const QTimeZone zone = QTimeZone::systemTimeZone();
  const QStringView text(timestamp);
  if (text.size() != 19 || text[10] != u' ' || text[13] != u':' || text[16] != u':') return timestamp;
  const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
  const QTime time = QTime::fromString(text.mid(11), Qt::ISODate);
  if (!date.isValid() || !time.isValid()) return timestamp;
  const QDateTime then(date, time, zone);
  if (!then.isValid()) return timestamp;
  // A time slightly ahead of the device's clock reads as just now.
  const qint64 s = qMax<qint64>(0, (now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 1000);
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
