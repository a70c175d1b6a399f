/*
 * Turns each stored task into a calendar entry and a key, appended together so that one index
 * serves both lists.
 */
#include "control/tasks/task_data_source.h"

#include "model/class/task_model.h"

TaskDataSource::TaskDataSource(const QList<QPair<platform::BoxKey, TaskModel>>& tasks) {
  for (const auto& [key, task] : tasks) {
    platform::CalendarEntry entry;
    entry.id = task.id;
    entry.start = task.startDate;
    // A start at 23:30 therefore ends at 00:30 the next day.
    entry.end = task.startDate.addSecs(3600);
    entry.subject = task.name;
    entry.notes = task.notes;
    entry.color = QColor::fromRgba(task.color);
    appointments.append(entry);
    keys.append(key);
  }
}
