#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class NotificationController;
class QVBoxLayout;
namespace platform {
class PageContext;
}

// "/NotificationPage": the pulled notifications, newest first. A tap marks one read and opens its
// full text; the red button deletes it. The back gesture goes to "/home".
class NotificationPage : public QWidget {
  Q_OBJECT
 public:
  NotificationPage(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* card(int index);
  void open(int index);

  AppHost& m_host;
  QPointer<NotificationController> m_controller;
  QVBoxLayout* m_list;
};
