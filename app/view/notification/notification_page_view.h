#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class NotificationController;
namespace platform {
class CardList;
class PageContext;
}  // namespace platform
struct NotificationsModel;
class QLabel;

// "/NotificationPage": the pulled notifications, newest first. A tap marks one read and opens its
// full text; the red button deletes it. The back gesture goes to "/home". The cards are drawn as
// they come into view, and again only when what they show changes.
//
// Object names: "notificationList", "notificationCard", "notificationsEmpty", "notificationDelete".
class NotificationPage : public QWidget {
  Q_OBJECT
 public:
  NotificationPage(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* card(const NotificationsModel& item);
  void open(const QString& id);

  AppHost& m_host;
  QPointer<NotificationController> m_controller;
  QWidget* m_waiting = nullptr;
  QLabel* m_empty = nullptr;
  platform::CardList* m_list = nullptr;
};
