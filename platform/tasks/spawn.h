#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace platform {

namespace detail {
// Logs what escaped a started task; `what` names the task, as the log reader looks for it.
void logEscaped(const char* what, const std::exception* error);

template <class T>
QCoro::Task<> runSpawned(const char* what, QCoro::Task<T> task) {
  try {
    co_await std::move(task);
  } catch (const std::exception& error) {
    logEscaped(what, &error);
  } catch (...) {
    logEscaped(what, nullptr);
  }
}
}  // namespace detail

// Starts `task` without awaiting it: whatever it throws is logged under "velmora.tasks" with `what`
// (a literal naming the task), never dropped in silence as a task nobody awaits would drop it. The
// task runs on by itself; a result it completes with is discarded. Every task that is started and
// not awaited goes through here.
template <class T>
void spawn(const char* what, QCoro::Task<T> task) {
  static_cast<void>(detail::runSpawned(what, std::move(task)));  // the one start nobody awaits
}

}  // namespace platform
