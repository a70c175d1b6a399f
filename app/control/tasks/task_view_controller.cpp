#include "control/tasks/task_view_controller.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_service.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTasks, "velmora.tasks")

namespace {
const QString kBoxName = QStringLiteral("task");
}  // namespace

TaskViewController::TaskViewController(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

void TaskViewController::onInit() {
  platform::Controller::onInit();
  platform::spawn("opening the tasks", start());
}

QCoro::Task<> TaskViewController::start() { return open(QPointer<TaskViewController>(this)); }

QCoro::Task<> TaskViewController::open(QPointer<TaskViewController> self) {
  if (!self) co_return;
  MyService* service = self->m_host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) co_return;
  self->isLoading = true;
  self->update();
  platform::Box* opened = store->box(kBoxName);
  if (!opened) opened = store->openBoxInBackground(kBoxName);
  const QPointer<platform::Box> guardedBox(opened);
  co_await opened->loaded();
  if (!self) co_return;
  self->box = guardedBox;
  self->isLoading = false;
  self->update();
}

QList<QVariantMap> TaskViewController::getTasks() const {
  QList<QVariantMap> tasks;
  if (!box) return tasks;
  box->forEach([&](const platform::BoxKey&, const QVariant& value) { tasks.append(value.toMap()); });
  return tasks;
}

QList<QPair<platform::BoxKey, TaskModel>> TaskViewController::storedTasks() const {
  QList<QPair<platform::BoxKey, TaskModel>> tasks;
  if (!box) return tasks;
  box->forEach([&](const platform::BoxKey& key, const QVariant& value) {
    const std::optional<TaskModel> task = TaskModel::fromMap(value.toMap());
    if (task)
      tasks.append({key, *task});
    else
      qCWarning(lcTasks) << "a stored task does not read and is not shown, key" << key.toText();
  });
  return tasks;
}

QSet<qint64> TaskViewController::usedIds() const {
  QSet<qint64> ids;
  for (const auto& entry : storedTasks()) ids.insert(entry.second.id);
  return ids;
}

void TaskViewController::addTask(const QVariant& taskMap) {
  if (!box) return;
  box->add(taskMap);
  update();
}

QCoro::Task<> TaskViewController::deleteTask(qint64 id) {
  for (const auto& [key, task] : storedTasks()) {
    if (task.id != id) continue;
    return deleteTaskAt(key);
  }
  return []() -> QCoro::Task<> { co_return; }();
}

QCoro::Task<> TaskViewController::deleteTaskAt(platform::BoxKey key) {
  return remove(QPointer<TaskViewController>(this), std::move(key));
}

QCoro::Task<> TaskViewController::remove(QPointer<TaskViewController> self, platform::BoxKey key) {
  if (!self || !self->box || !self->box->containsKey(key)) co_return;
  const std::optional<TaskModel> task = TaskModel::fromMap(self->box->get(key).toMap());
  self->box->remove(key);
  self->update();
  if (!task || self->usedIds().contains(task->id)) co_return;
  NotificationService& service = NotificationService::instance(self->m_host);
  co_await service.cancelNotification(task->id);
}
