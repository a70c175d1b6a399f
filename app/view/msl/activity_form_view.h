#pragma once

#include <QPointer>
#include <QWidget>

class ActivityCon;
class AppHost;
namespace platform {
class PageContext;
}

// "/ActivityFormView": "New Activity", or "Update Activity" with the edit arguments. The form is
// checked when it is sent; "Send" (or "Update") closes it with "done" once the backend took it.
//
// Object names: "activityFormView", "activityDateField", "activityTypeMenu", "activityNameField",
// "activityGovernorateMenu", "activityLocationField", "sendActivity".
class ActivityFormView : public QWidget {
  Q_OBJECT
 public:
  ActivityFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();

  AppHost& m_host;
  QPointer<ActivityCon> m_controller;
};
