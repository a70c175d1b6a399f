#pragma once

#include <QWidget>

class AppHost;
class TaskFormCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/TaskFormView", "New Task": title, notes, the date and time pickers (a date "yyyy-MM-dd", a time
// "2:05 PM"), "Set Notification", the nine colours and "Save Task", which closes the page with the
// task's map. Its back button closes it with nothing.
//
// Object names: "taskFormView", "taskTitleField", "taskNotesField", "taskDateField",
// "taskTimeField", "taskNotification", "taskColor" (each circle, property "index"), "taskSave",
// "timePickerDialog", "timePickerEdit", "timePickerOk", "timePickerCancel".
class TaskFormView : public QWidget {
  Q_OBJECT
 public:
  TaskFormView(AppHost& host, TaskFormCon* controller, QWidget* parent = nullptr);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  void pickDate();
  void pickTime();

 private:
  void rebuildColors();

  AppHost& m_host;
  TaskFormCon* m_controller;
  platform::Section* m_colors = nullptr;
};
