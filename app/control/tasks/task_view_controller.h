#pragma once

#include "model/class/task_model.h"

#include "platform/boxstore/box_key.h"
#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>

class AppHost;
namespace platform {
class Box;
}

// The tasks tab: the box "task", which holds one map per task (device-wide, never cleared), and the
// tasks' reminders. The form stores a new task itself (so that it stays open with its input when the
// task cannot be stored); the calendar is redrawn when the form returns it. A damaged box file that
// the store moved aside is told once, with where it went. A task is deleted by the key it is stored under, so
// that a delete removes that task and no other even where tasks of older builds share an id.
class TaskViewController : public platform::Controller {
  Q_OBJECT
 public:
  explicit TaskViewController(AppHost& host, QObject* parent = nullptr);

  platform::Box* box = nullptr;  // null until the box is open
  bool isLoading = false;

  void onInit() override;
  QCoro::Task<> start();

  // Every stored map, in the box's order.
  QList<QVariantMap> getTasks() const;
  // The stored tasks that read, with their keys, in the box's order.
  QList<QPair<platform::BoxKey, TaskModel>> storedTasks() const;
  QSet<qint64> usedIds() const;

  // The first task stored with `id`; nothing when there is none.
  QCoro::Task<> deleteTask(qint64 id);
  // The task stored under `key`. Its reminder is cancelled unless another stored task still has
  // its id (and with it the reminder).
  QCoro::Task<> deleteTaskAt(platform::BoxKey key);

 private:
  static QCoro::Task<> open(QPointer<TaskViewController> self);
  static QCoro::Task<> remove(QPointer<TaskViewController> self, platform::BoxKey key);

  AppHost& m_host;
};
