#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace platform {

// Runs `work` on the shared thread pool; the future always gets a result (a default one when the
// work threw), so awaiting it never reads a missing value. `work` must own everything it touches:
// it may still run after whoever started it is gone.
template <class F>
auto runInPool(F work) -> QFuture<std::invoke_result_t<F&>> {
  using Result = std::invoke_result_t<F&>;
  auto promise = std::make_shared<QPromise<Result>>();
  QFuture<Result> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    try {
      promise->addResult(work());
    } catch (...) {
      promise->addResult(Result{});
    }
    promise->finish();
  });
  return future;
}

}  // namespace platform
