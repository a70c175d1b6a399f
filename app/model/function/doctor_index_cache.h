#pragma once

#include "model/function/doctor_index.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

namespace platform {
class Box;
}

// The doctors' box folded once per content, whichever form asks: kept beside the box (as its
// child), dropped when the box changes, and folded on a worker. A form that opens starts the fold
// (`prepare`), so that its first search finds the names folded already; a second form reads the
// same index.
class DoctorIndexCache : public QObject {
  Q_OBJECT
 public:
  // The cache of `box`, made the first time it is asked for.
  static DoctorIndexCache* of(platform::Box& box);

  // The index of the box as it is now; null while it is being folded or after a change.
  std::shared_ptr<const DoctorIndex> ready() const { return m_index; }
  // Starts folding the box's content on a worker, unless it is folded or being folded already.
  void prepare();
  // The index of the box as it is when the task ends, folded on a worker when it is not ready.
  static QCoro::Task<std::shared_ptr<const DoctorIndex>> index(QPointer<DoctorIndexCache> self);

 signals:
  // A fold ended (its result kept, or dropped because the box changed meanwhile).
  void settled();

 private:
  explicit DoctorIndexCache(platform::Box& box);
  static QCoro::Task<> fold(QPointer<DoctorIndexCache> self);

  platform::Box& m_box;
  std::shared_ptr<const DoctorIndex> m_index;
  quint64 m_content = 0;  // counts the changes of the box
  bool m_folding = false;
};
