#include "control/tasks/task_form_con.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_service.h"
#include "model/class/app_exception.h"
#include "model/class/task_model.h"
#include "model/function/local_writes.h"
#include "model/function/snackexception.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "platform/net/clock.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcTaskForm, "velmora.tasks.form")

namespace {
// The accent, then the Material primary blue, green, red, orange, purple, yellow, grey and the pink
// accent.
QList<QRgb> offeredColors() {
  return {TaskFormCon::kAccent, 0xFF2196F3, 0xFF4CAF50, 0xFFF44336, 0xFFFF9800,
          0xFF9C27B0,           0xFFFFEB3B, 0xFF9E9E9E, 0xFFFF4081};
}

// A clock change is at most a few hours; a wall-clock time is looked for that long after a gap.
constexpr int kLongestGapMinutes = 3 * 60;

const QString kBoxName = QStringLiteral("task");

// As sign-in tells a session it could not write.
const QString kNotSaved = QStringLiteral("The task could not be saved on this device. Please try again.");
}  // namespace

TaskFormCon::TaskFormCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      titleController(this),
      notesController(this),
      dateController(this),
      timeController(this),
      colors(offeredColors()),
      m_host(host) {}

void TaskFormCon::selectColore(int index) {
  if (index < 0 || index >= colors.size()) return;
  selectedColor = colors[index];
  update();
}

void TaskFormCon::toggleNotification(bool on) {
  isNotification = on;
  update();
}

QString TaskFormCon::dateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString TaskFormCon::timeText(QTime time) {
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1:%2 %3")
      .arg(hour12)
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QDateTime> TaskFormCon::buildStart(const QString& date, const QString& time, bool* shifted) {
  if (shifted) *shifted = false;
  static const QRegularExpression datePattern(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
  static const QRegularExpression timePattern(QStringLiteral("^(\\d{1,2}):(\\d{1,2}) (AM|PM)$"));
  const QRegularExpressionMatch d = datePattern.match(date);
  const QRegularExpressionMatch t = timePattern.match(time);
  if (!d.hasMatch() || !t.hasMatch()) return std::nullopt;
  int hour = t.captured(1).toInt();
  const int minute = t.captured(2).toInt();
  const bool pm = t.captured(3) == QLatin1String("PM");
  if (hour < 1 || hour > 12) return std::nullopt;
  if (pm && hour != 12) hour += 12;
  if (!pm && hour == 12) hour = 0;
  const QDate day(d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt());
  const QTime clock(hour, minute);
  if (!day.isValid() || !clock.isValid()) return std::nullopt;
  QDateTime start(day, clock, Qt::LocalTime);
  if (start.isValid()) return start;
  // A time the clock skips: the first wall-clock minute after it that exists.
  for (int minutes = 1; minutes <= kLongestGapMinutes; ++minutes) {
    const QTime next = clock.addSecs(minutes * 60);
    const QDate nextDay = next < clock ? day.addDays(1) : day;
    QDateTime candidate(nextDay, next, Qt::LocalTime);
    if (candidate.isValid()) {
      if (shifted) *shifted = true;
      return candidate;
    }
  }
  return std::nullopt;
}

QSet<qint64> TaskFormCon::storedIds() const {
  QSet<qint64> ids;
  MyService* service = m_host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  platform::Box* box = store ? store->box(kBoxName) : nullptr;
  if (!box) return ids;
  box->forEach([&](const platform::BoxKey&, const QVariant& value) {
    const std::optional<TaskModel> task = TaskModel::fromMap(value.toMap());
    if (task) ids.insert(task->id);
  });
  return ids;
}

QCoro::Task<std::optional<QVariant>> TaskFormCon::saveTask() { return save(QPointer<TaskFormCon>(this)); }

QCoro::Task<std::optional<QVariant>> TaskFormCon::save(QPointer<TaskFormCon> self) {
  if (!self) co_return std::nullopt;
  if (!self->formKey.validate()) co_return std::nullopt;
  AppHost& host = self->m_host;
  if (self->dateController.text().isEmpty() || self->timeController.text().isEmpty()) {
    snackException(host, QStringLiteral("Please select all date and time fields"));
    co_return std::nullopt;
  }
  bool shifted = false;
  const std::optional<QDateTime> start =
      buildStart(self->dateController.text(), self->timeController.text(), &shifted);
  if (!start) throw AppException(QStringLiteral("The date or the time cannot be read"));
  const QDateTime now = host.clock().now();
  if (*start < now) {
    snackException(host, QStringLiteral("Start time must be after current time"));
    co_return std::nullopt;
  }
  if (shifted) {
    // The clock skips the time chosen: the task takes the first time after the change.
    snackException(
        host, QStringLiteral("The clock skips that time; the task starts at %1").arg(timeText(start->time())),
        true);
  }
  const std::optional<qint64> id = TaskModel::freeId(now.toMSecsSinceEpoch(), self->storedIds());
  if (!id) throw AppException(QStringLiteral("No task id is left"));
  TaskModel task;
  task.id = *id;
  task.name = self->titleController.text();
  task.notes = self->notesController.text();
  task.startDate = *start;
  task.color = self->selectedColor;
  const bool reminded = self->isNotification;
  if (reminded) {
    NotificationService& service = NotificationService::instance(host);
    co_await service.showScheduledNotification(task.id, task.startDate, task.name);
    if (!self) co_return std::nullopt;
  }
  const QVariant map = QVariant::fromValue(task.toMap());
  // Stored before the form closes: a task that cannot be kept leaves the form open with its input.
  if (!self->store(map)) {
    tellNotWritten(host, kNotSaved);
    // A reminder of a task that is not there would remind of nothing; the id is this task's alone.
    if (reminded) {
      try {
        co_await NotificationService::instance(host).cancelNotification(task.id);
      } catch (const std::exception& error) {
        qCWarning(lcTaskForm) << "the reminder of a task that was not stored stays:" << error.what();
      }
    }
    throw AppException(QStringLiteral("the task was not stored"));
  }
  co_return map;
}

bool TaskFormCon::store(const QVariant& map) {
  MyService* service = m_host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) return false;
  try {
    platform::Box* box = store->box(kBoxName);
    if (!box) box = store->openBox(kBoxName);
    // A box that could not be opened from its file lives in memory for this run: a task added there
    // would be gone at the next start.
    if (!box->isSavedToFile()) {
      qCWarning(lcTaskForm) << "the box of the tasks is not kept on the device; the task is not stored";
      return false;
    }
    box->add(map);
    return true;
  } catch (const platform::BoxError& error) {
    qCWarning(lcTaskForm).noquote() << "the task was not stored:" << error.text();
    return false;
  }
}
