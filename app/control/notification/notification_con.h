#pragma once

#include "model/class/notifications_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class AppHost;
class MyService;
namespace platform {
class Box;
}

// The ids of the notifications the signed-in user deleted on this device during this run, for every
// controller of the run: a reply sent before a deletion (or while "timeEnter" could not move) brings
// such a row back. Another user signed in starts with none.
class DeletedNotifications : public QObject {
 public:
  QSet<qint64>& of(const QString& user) {
    if (user != m_user) {
      m_user = user;
      m_ids.clear();
    }
    return m_ids;
  }

 private:
  QString m_user;
  QSet<qint64> m_ids;
};

// A list of notifications with its unread count and an index of its ids (the first row of each).
struct CountedNotifications {
  QList<NotificationsModel> list;
  QHash<qint64, qsizetype> index;
  int unread = 0;
};

// The list the box "notifications" holds, as the controller that last read it, merged nothing new
// into it or wrote it made it, until the box next changes: the home page's controller, made each
// time home is back, and each fetch take it from here instead of decoding the box's tens of
// thousands of rows again (the rows shared, not copied). One for the run.
class KeptNotifications : public QObject {
 public:
  // Counts the changes of `box` from now on; another box than the one followed drops what was kept.
  void follow(platform::Box* box);
  // The changes of the box followed since it was first followed.
  quint64 changes() const { return m_changes; }
  // `list` is what `box` held after `changes` of its changes: kept when it is still so.
  void keep(const platform::Box* box, const CountedNotifications& list, quint64 changes);
  // What `box` holds, when it was kept and the box has not changed since.
  std::optional<CountedNotifications> of(const platform::Box* box) const;

 private:
  void drop();

  QPointer<platform::Box> m_box;
  QMetaObject::Connection m_following;
  quint64 m_changes = 0;
  std::optional<CountedNotifications> m_list;
};

// The pulled notifications: the stored ones at once, the backend's new ones in front of them after
// each fetch, a read flag kept on the device, and the unread count for the home screen's bell.
//
// The list runs to tens of thousands for a firm, so nothing that goes over it runs on the UI thread:
// every list is made on a worker with its unread count and an index of its ids, and the UI thread
// only swaps it in (takeList). A mark or a deletion tells the bell at once and is queued; the queue
// is applied on a worker to a shared copy of the list, and the edited list swapped in a worker round
// trip later, then written.
//
// The list is written to the box in the background, so the box lags behind the list while a write
// runs. A fetch therefore merges its reply into the newest list: this controller's own while one of
// its writes runs, else the box's once nobody's write runs (another controller of the run may have
// left one). Each list swapped in makes the work of the others under way on workers stale: a merge
// or an edit that ends after another list was taken is done again on the newer list, never applied.
class NotificationController : public platform::Controller {
  Q_OBJECT
 public:
  explicit NotificationController(AppHost& host, QObject* parent = nullptr);
  ~NotificationController() override;

  MyService* service;
  QList<NotificationsModel> notificationList;
  platform::Box* notificationsBox;
  bool isLoading = false;  // while any fetch runs
  // The list's unread, less those a mark or a deletion not yet in the list takes away.
  platform::Observable<int> unreadCount;

  void onInit() override;
  // Pulls what is new. A call made while an earlier call's pull runs sends nothing of its own and
  // ends when that pull does (a deletion's pull is always a request of its own).
  QCoro::Task<> fetchNotifications();
  // The listed notification named `id` (its number, as the cards name it), found through the index;
  // null when there is none. It stays valid until the list is next swapped, i.e. until the next
  // turn of the event loop at the earliest.
  const NotificationsModel* find(const QString& id) const;
  void markAsRead(const QString& id);
  // Ends once the list no longer holds the row (or the deletion was given up: no network time).
  QCoro::Task<> deleteNotification(QString id);
  // "N seconds ago" ... "N years ago", against the device's clock.
  QString formatTimeAgo(const QString& timestamp) const;
  static QString formatTimeAgo(const QString& timestamp, const QDateTime& now);

 private:
  // The first row of each id.
  using Index = QHash<qint64, qsizetype>;
  // A list made on a worker with its unread count and its index, so that the UI thread only swaps
  // it in.
  using Counted = CountedNotifications;
  // A change asked for and not yet in the list.
  struct Edit {
    qint64 id = 0;
    bool remove = false;  // else marks the first row of `id` read
  };
  // One fetch and merge; false when the request failed.
  static QCoro::Task<bool> fetch(QPointer<NotificationController> self);
  static QCoro::Task<> fetchOnce(QPointer<NotificationController> self);
  static QCoro::Task<> remove(QPointer<NotificationController> self, QString id);
  static QList<NotificationsModel> readStored(const QVariant& value);
  static Counted counted(QList<NotificationsModel> list);
  // The reply's rows that are neither known nor deleted here, in reply order, then the known ones.
  static QList<NotificationsModel> merge(const QList<NotificationsModel>& known,
                                         const QList<NotificationsModel>& reply, const QSet<qint64>& deleted);
  // `list` with `edits` made, on a worker.
  static QList<NotificationsModel> edited(QList<NotificationsModel> list, const QList<Edit>& edits);
  static QCoro::Task<> loadStored(QPointer<NotificationController> self);
  // The box's list, read on a worker; empty when the box has none (or went).
  static QCoro::Task<QList<NotificationsModel>> readBoxList(QPointer<platform::Box> box);
  // Until the box can be read as the newest list: loaded, and no write of another controller under
  // way. False when the controller went meanwhile.
  static QCoro::Task<bool> boxSettled(QPointer<NotificationController> self);
  // Writes the list (and the last fetched timestamp, or the stored one) in the background; the task
  // ends once it is in (or dropped for a newer one). The list is taken as it is now.
  QCoro::Task<> store();
  // `edits` are made on the writing worker first (those a controller that goes leaves behind).
  // The list written is kept for the run's other controllers when nothing else changed the box
  // meanwhile.
  static QCoro::Task<> write(QPointer<NotificationController> self, QPointer<platform::Box> box,
                             QPointer<KeptNotifications> kept, Counted list, QVariant last,
                             QList<Edit> edits);
  // Queues `edit`, tells the bell, and starts the queue's worker unless it runs.
  void edit(Edit edit);
  static QCoro::Task<> applyEdits(QPointer<NotificationController> self);
  // Until the queue of edits is empty.
  static QCoro::Task<> editsDone(QPointer<NotificationController> self);
  bool isQueued(qint64 id) const;
  // Listed, and not being deleted.
  bool isListed(qint64 id) const;
  // Puts `made` in the list's place; the list it replaces is freed on a worker.
  void takeList(Counted made);
  Counted current() const { return {notificationList, m_index, m_listUnread}; }
  // Sets the bell from the list's unread and the queued edits (a few): it costs the same for any
  // length of the list.
  void showCount();
  QSet<qint64>& deletedIds();

  AppHost& m_host;
  QTimer m_firstFetch;
  Index m_index;
  int m_listUnread = 0;
  QList<Edit> m_edits;  // in the order they were asked for
  bool m_editing = false;
  std::vector<std::shared_ptr<QPromise<void>>> m_editWaiters;
  // A fetch of fetchNotifications() under way, and the calls that wait for it to end.
  bool m_fetching = false;
  int m_loads = 0;  // the fetches running
  std::vector<std::shared_ptr<QPromise<void>>> m_fetchWaiters;
  // Counts the lists swapped in: a merge or an edit that ends after one of them is not applied.
  quint64 m_generation = 0;
  // Counts the changes of the box, which a merge of the box's list checks the same way.
  quint64 m_boxChanges = 0;
  // This controller's writes not yet in the box.
  int m_writing = 0;
  // The first timestamp of the newest reply that brought something; invalid: the box's.
  QVariant m_last;
  DeletedNotifications* m_deleted = nullptr;
  KeptNotifications* m_kept = nullptr;
};
