/*
 * Opens the box of stored tasks, reads them for the calendar and deletes them together with their
 * reminders. onInit spawns start, and open sets box once loading has finished; until then the
 * readers return empty lists and a deletion does nothing. Records are identified by their box key,
 * while reminders go by task id, so deleting by id first looks up the key. After a deletion the
 * ids still stored decide whether the reminder is cancelled.
 */
#include "control/tasks/task_view_controller.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_service.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/local_writes.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "platform/tasks/spawn.h"

#include <QDir>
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
  // Leaves before isLoading is set, so without a store the page is not stuck in its loading state.
  if (!store) co_return;
  self->isLoading = true;
  self->update();
  platform::Box* opened = store->box(kBoxName);
  if (!opened) opened = store->openBoxInBackground(kBoxName);
  const QPointer<platform::Box> guardedBox(opened);
  co_await opened->loaded();
  if (!self) co_return;
  // Null if the box went away during the wait; the readers then return nothing.
  self->box = guardedBox;
  self->isLoading = false;
  self->update();
  // The tasks of a file that did not read are not lost, only out of sight: the user is told where.
  const QString aside = guardedBox ? guardedBox->takeMovedAside() : QString();
  if (!aside.isEmpty())
    dialogWithoutBtn(self->m_host, QStringLiteral("Attention !!"),
                     QStringLiteral("The stored tasks could not be read and were kept aside in %1.")
                         .arg(QDir::toNativeSeparators(aside)),
                     DialogKind::warning);
}

// Unlike storedTasks, this keeps records that do not read as a task: with one such record among
// three, it returns three maps and storedTasks two pairs. Positions in the two lists need not
// match.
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

// Removes only the first record with this id, and does nothing when there is none.
QCoro::Task<> TaskViewController::deleteTask(qint64 id) {
  for (const auto& [key, task] : storedTasks()) {
    if (task.id != id) continue;
    return deleteTaskAt(key);
  }
  // This function is not itself a coroutine, so it returns an already finished task that the
  // caller can await as usual.
  return []() -> QCoro::Task<> { co_return; }();
}

QCoro::Task<> TaskViewController::deleteTaskAt(platform::BoxKey key) {
  return remove(QPointer<TaskViewController>(this), std::move(key));
}

QCoro::Task<> TaskViewController::remove(QPointer<TaskViewController> self, platform::BoxKey key) {
  if (!self || !self->box || !self->box->containsKey(key)) co_return;
  // Read before the removal, since the id needed for the reminder goes with the record. A record
  // that does not read can still be removed; it just has no id to cancel.
  const std::optional<TaskModel> task = TaskModel::fromMap(self->box->get(key).toMap());
  try {
    self->box->remove(key);
  } catch (const platform::BoxError& error) {
    // The task stays, in the box and on the calendar, and so does its reminder.
    qCWarning(lcTasks).noquote() << "a task was not deleted:" << error.text();
    tellNotWritten(self->m_host,
                   QStringLiteral("The task could not be deleted on this device. Please try again."));
    co_return;
  }
  self->update();
  // If two records share id 7, deleting one leaves 7 in use and the reminder stays; deleting the
  // second cancels it.
  if (!task || self->usedIds().contains(task->id)) co_return;
  NotificationService& service = NotificationService::instance(self->m_host);
  co_await service.cancelNotification(task->id);
}
