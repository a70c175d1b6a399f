#pragma once

#include "platform/boxstore/box_key.h"
#include "platform/widgets/month_calendar.h"

#include <QList>
#include <QPair>

struct TaskModel;

// The calendar's entries over the stored tasks, in the box's order: the task's id, its start, its
// name as subject, its notes, its colour, and an end an hour after the start (the calendar needs
// one; nothing else reads it). `keys` holds the stored key of each entry, at the same position.
class TaskDataSource {
 public:
  explicit TaskDataSource(const QList<QPair<platform::BoxKey, TaskModel>>& tasks);
  QList<platform::CalendarEntry> appointments;
  QList<platform::BoxKey> keys;
};
