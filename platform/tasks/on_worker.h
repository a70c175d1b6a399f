#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Starts `job` once, on a thread other than the caller's.
using WorkStart = std::function<void(std::function<void()> job)>;

// Runs `work` on the shared worker pool (or where `start` starts it) and completes with its result on
// the thread that awaits, so that a long computation costs the UI thread nothing. `work` must touch
// no object of the UI thread (give it copies); what it throws fails the task.
template <class T>
QCoro::Task<T> onWorker(std::function<T()> work, WorkStart start = {}) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> done = promise->future();
  promise->start();
  std::function<void()> job = [promise, outcome, work = std::move(work)] {
    try {
      outcome->value.emplace(work());
    } catch (...) {
      outcome->error = std::current_exception();
    }
    promise->finish();
  };
  if (start)
    start(std::move(job));
  else
    QThreadPool::globalInstance()->start(std::move(job));
  co_await done;
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(*outcome->value);
}

}  // namespace platform
