#pragma once

#include "model/class/notifications_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>

class AppHost;
class MyService;
namespace platform {
class Box;
}

// The pulled notifications: the stored ones at once, the backend's new ones in front of them after
// each fetch, a read flag kept on the device, and the unread count for the home screen's bell.
class NotificationController : public platform::Controller {
  Q_OBJECT
 public:
  explicit NotificationController(AppHost& host, QObject* parent = nullptr);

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
  static QCoro::Task<> loadStored(QPointer<NotificationController> self);
  // Writes the list (and the last fetched timestamp, or the stored one) in the background.
  void store();
  static QCoro::Task<> write(QPointer<platform::Box> box, QList<NotificationsModel> list, QVariant last);
  void recount();

  AppHost& m_host;
  QTimer m_firstFetch;
  // Counts the changes of the list: a read of the box that ends after one of them is dropped.
  quint64 m_generation = 0;
};
