#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

namespace platform {

// A result that arrives once (a page or dialog closing) and can be awaited by any number of
// coroutines. Waiters resume on a later turn of the event loop, never inside the call that
// completed the slot.
class ResultSlot {
 public:
  bool isDone() const { return m_done; }
  const QVariant& value() const { return m_value; }

  void complete(const QVariant& value) {
    if (m_done) return;
    m_done = true;
    m_value = value;
    for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
      QTimer::singleShot(0, QCoreApplication::instance(), [waiter] { waiter.resume(); });
  }

  struct Awaiter {
    std::shared_ptr<ResultSlot> slot;
    bool await_ready() const noexcept { return slot->m_done; }
    void await_suspend(std::coroutine_handle<> handle) { slot->m_waiters.push_back(handle); }
    QVariant await_resume() const { return slot->m_value; }
  };

 private:
  bool m_done = false;
  QVariant m_value;
  std::vector<std::coroutine_handle<>> m_waiters;
};

inline ResultSlot::Awaiter awaitResult(std::shared_ptr<ResultSlot> slot) { return {std::move(slot)}; }

}  // namespace platform
