#pragma once

#include <QCoro/QCoroTask>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

namespace detail {
template <class T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
};
template <>
struct Outcome<void> {
  bool done = false;
  std::exception_ptr error;
};

// A coroutine of its own (not a lambda: a lambda's captures would not outlive its first suspension).
// It shares the outcome: a task that outlives the wait completes into an outcome still alive.
template <class T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>)
      co_await std::move(task);
    else
      outcome->value.emplace(co_await std::move(task));
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
}
}  // namespace detail

// Runs the event loop until `task` completes, at most `timeoutMs`. Rethrows what the task threw;
// throws std::runtime_error on the time limit.
template <class T>
T await(QCoro::Task<T> task, int timeoutMs = 10000) {
  auto outcome = std::make_shared<detail::Outcome<T>>();
  detail::collect(std::move(task), outcome);
  if (!QTest::qWaitFor([&] { return outcome->done; }, timeoutMs))
    throw std::runtime_error("the task did not complete in time");
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

}  // namespace testing_support
