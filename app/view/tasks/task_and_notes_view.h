#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class NestedNavigator;
class PageContext;
}  // namespace platform

// "/TaskAndNotesView", "Tasks and Notes": the tabs "Tasks" and "Notes", whose pages ("/tasks",
// "/notes") open in a navigator of its own (id 1); every tap pushes a new page there. Its back
// button and the back gesture leave the screen.
//
// Object names: "taskAndNotesView", "tabTasks", "tabNotes", "nestedNavigator".
class TaskAndNotesView : public QWidget {
  Q_OBJECT
 public:
  TaskAndNotesView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  platform::NestedNavigator* navigator() const { return m_navigator; }

 private:
  platform::NestedNavigator* m_navigator = nullptr;
};
