#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class NotificationController;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/NotificationPage": the pulled notifications, newest first. A tap marks one read and opens its
// full text; the red button deletes it. The back gesture goes to "/home". The list is a section:
// an update of the controller that changes nothing it shows rebuilds nothing.
class NotificationPage : public QWidget {
  Q_OBJECT
 public:
  NotificationPage(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QVariant shownState() const;
  void rebuild();
  QWidget* buildList();
  QWidget* card(int index);
  void open(int index);

  AppHost& m_host;
  QPointer<NotificationController> m_controller;
  platform::Section* m_list;
};
