#include "model/function/doctor_index_cache.h"

#include "platform/boxstore/box.h"
#include "platform/tasks/next_turn.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"

#include <QCoro/QCoroSignal>

namespace {
constexpr qsizetype kReadPerTurn = 2000;
}  // namespace

DoctorIndexCache::DoctorIndexCache(platform::Box& box) : QObject(&box), m_box(box) {
  setObjectName(QStringLiteral("doctorIndexCache"));
  connect(&box, &platform::Box::changed, this, [this] {
    ++m_content;
    m_index.reset();
  });
}

DoctorIndexCache* DoctorIndexCache::of(platform::Box& box) {
  if (auto* cache = box.findChild<DoctorIndexCache*>(QString(), Qt::FindDirectChildrenOnly)) return cache;
  return new DoctorIndexCache(box);
}

void DoctorIndexCache::prepare() {
  if (m_index || m_folding) return;
  platform::spawn("folding the doctors' names", fold(this));
}

QCoro::Task<> DoctorIndexCache::fold(QPointer<DoctorIndexCache> self) {
  self->m_folding = true;
  // Twenty thousand doctors read in the background still learn their box and key on the UI thread
  // when first read, more than a frame's work at once over memory gone cold: a slice per turn.
  for (;;) {
    {
      const platform::StepTrace step("read the doctors");
      if (self->m_box.readSome(kReadPerTurn)) break;
    }
    co_await platform::nextTurn();
    if (!self) co_return;
  }
  const quint64 content = self->m_content;
  // Folding a large zone takes several frames' time: a worker does it, from a copy of the values
  // (which share their doctors with the box).
  std::function<std::shared_ptr<const DoctorIndex>()> build = [values = self->m_box.values()] {
    return std::make_shared<const DoctorIndex>(values);
  };
  std::shared_ptr<const DoctorIndex> index;
  try {
    QCoro::Task<std::shared_ptr<const DoctorIndex>> building = platform::onWorker(std::move(build));
    index = co_await std::move(building);
  } catch (...) {
    // No worker to be had: folded here, once.
    if (self) index = std::make_shared<const DoctorIndex>(self->m_box);
  }
  if (!self) co_return;
  self->m_folding = false;
  if (index && self->m_content == content) self->m_index = std::move(index);
  emit self->settled();
}

QCoro::Task<std::shared_ptr<const DoctorIndex>> DoctorIndexCache::index(QPointer<DoctorIndexCache> self) {
  // A fold that ends after a change of the box is dropped: the box is folded again. One under way
  // is waited for (it ends in a later turn: the flag is down once it has); else this one folds.
  while (self && !self->m_index) {
    if (self->m_folding)
      co_await qCoro(self.data(), &DoctorIndexCache::settled);
    else
      co_await fold(self);
  }
  co_return self ? self->m_index : nullptr;
}
