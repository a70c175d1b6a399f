#pragma once

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>

namespace platform {

// Completes on a later turn of the event loop: the work after it runs in an iteration of its own
// (after what is queued now, a paint among it), not in the one that started it.
inline QCoro::Task<> nextTurn() { return QCoro::sleepFor(std::chrono::milliseconds(0)); }

}  // namespace platform
