#pragma once

#include <QDateTime>

namespace platform {

// The device's clock. Everything that needs the local time asks one of these instead of calling
// QDateTime directly, so a test can hand in a clock that is set wrong on purpose.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }  // local time

  // The real clock, shared by the whole process; it has no state, so sharing it is free.
  static const Clock& system() {
    static const Clock instance;
    return instance;
  }
};

}  // namespace platform
