#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class AppHost;
class QComboBox;
class QLabel;
class QStackedWidget;
class TaskDataSource;
class TaskViewController;
namespace platform {
class CardList;
class MonthCalendar;
class PageContext;
struct CalendarEntry;
}  // namespace platform

// "/tasks", the tasks tab of "/TaskAndNotesView": the stored tasks on a calendar, weeks from Sunday,
// in the month view (with the selected day's tasks under it), the week, the schedule (headed by
// "MMMM yyyy" and "EEE") or the month as a timeline. Each task is a card in its colour: its name,
// "Time: HH:mm" and a delete icon that deletes it at once; a tap on the card shows the task. The
// button at the bottom left opens "/TaskFormView" and stores the task it returns.
//
// Object names: "tasksPageView", "tasksCalendar" (the month calendar), "tasksViewChoice",
// "tasksList", "taskCard", "taskDelete", "taskAdd", "taskDialog", "taskDialogClose"; in the week and
// timeline views, which hide the month, "tasksPeriod" (the week or month shown), "tasksPrevious" and
// "tasksNext" (a week or a month back and on).
class TasksPageView : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { month, week, schedule, timelineMonth };

  TasksPageView(AppHost& host, TaskViewController* controller, QWidget* parent = nullptr);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  platform::MonthCalendar* calendar() const { return m_calendar; }
  void setMode(Mode mode);
  void openForm();

 private:
  void rebuild();
  void refreshPeriod();
  void step(int direction);
  void fillList(const std::shared_ptr<const TaskDataSource>& source);
  QWidget* taskCard(const TaskDataSource& source, int index);
  void showTask(const platform::CalendarEntry& entry);

  AppHost& m_host;
  TaskViewController* m_controller;
  Mode m_mode = Mode::month;
  QStackedWidget* m_stack = nullptr;
  QComboBox* m_choice = nullptr;
  platform::MonthCalendar* m_calendar = nullptr;
  QWidget* m_period = nullptr;
  QLabel* m_periodTitle = nullptr;
  platform::CardList* m_list = nullptr;
};
