#pragma once

#include "model/class/notifications_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>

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

// The pulled notifications: the stored ones at once, the backend's new ones in front of them after
// each fetch, a read flag kept on the device, and the unread count for the home screen's bell.
//
// The list is written to the box in the background, so the box lags behind the list while a write
// runs. A fetch therefore merges its reply into the newest list: this controller's own while one of
// its writes runs, else the box's once nobody's write runs (another controller of the run may have
// left one). A mark or a deletion made while a merge runs on a worker makes that merge stale: it is
// done again on the newer list, never applied.
class NotificationController : public platform::Controller {
  Q_OBJECT
 public:
  explicit NotificationController(AppHost& host, QObject* parent = nullptr);
  ~NotificationController() override;

  MyService* service;
  QList<NotificationsModel> notificationList;
  platform::Box* notificationsBox;
  bool isLoading = false;
  platform::Observable<int> unreadCount;

  void onInit() override;
  QCoro::Task<> fetchNotifications();
  void markAsRead(const QString& id);
  QCoro::Task<> deleteNotification(QString id);
  // "N seconds ago" ... "N years ago", against the device's clock.
  QString formatTimeAgo(const QString& timestamp) const;
  static QString formatTimeAgo(const QString& timestamp, const QDateTime& now);

 private:
  // One fetch and merge; false when the request failed.
  static QCoro::Task<bool> fetch(QPointer<NotificationController> self);
  static QList<NotificationsModel> readStored(const QVariant& value);
  // A list made on a worker with its unread count, so that the UI thread only swaps it in.
  struct Counted {
    QList<NotificationsModel> list;
    int unread = 0;
  };
  static Counted counted(QList<NotificationsModel> list);
  // The reply's rows that are neither known nor deleted here, in reply order, then the known ones.
  static QList<NotificationsModel> merge(const QList<NotificationsModel>& known,
                                         const QList<NotificationsModel>& reply, const QSet<qint64>& deleted);
  static QCoro::Task<> loadStored(QPointer<NotificationController> self);
  // Until the box can be read as the newest list: loaded, and no write of another controller under
  // way. False when the controller went meanwhile.
  static QCoro::Task<bool> boxSettled(QPointer<NotificationController> self);
  // Writes the list (and the last fetched timestamp, or the stored one) in the background; the task
  // ends once it is in (or dropped for a newer one). The list is taken as it is now.
  QCoro::Task<> store();
  static QCoro::Task<> write(QPointer<NotificationController> self, QPointer<platform::Box> box,
                             QList<NotificationsModel> list, QVariant last);
  void recount();
  // Puts `made` in the list's place; the list it replaces is freed on a worker.
  void takeList(Counted made);
  QSet<qint64>& deletedIds();

  AppHost& m_host;
  QTimer m_firstFetch;
  // Counts the changes of the list: a read or a merge that ends after one of them is not applied.
  quint64 m_generation = 0;
  // Counts the changes of the box, which a merge of the box's list checks the same way.
  quint64 m_boxChanges = 0;
  // This controller's writes not yet in the box.
  int m_writing = 0;
  // The first timestamp of the newest reply that brought something; invalid: the box's.
  QVariant m_last;
  DeletedNotifications* m_deleted = nullptr;
};
