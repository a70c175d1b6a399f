#pragma once

#include "platform/tasks/list_filter.h"

#include <QThreadPool>

#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// Holds the searches of long lists (platform::ListFilter) as they start, until run(): a test tells
// so what the UI thread does by itself as the user types, and has the searches end in an order of
// its choosing. Only the searches are held; every other worker runs as ever.
class FilterHold {
 public:
  FilterHold() {
    m_pool.setMaxThreadCount(1);
    platform::setFilterStart([this](std::function<void()> job) { m_held.push_back(std::move(job)); });
  }
  ~FilterHold() {
    run();
    platform::setFilterStart({});
  }
  FilterHold(const FilterHold&) = delete;
  FilterHold& operator=(const FilterHold&) = delete;

  int held() const { return int(m_held.size()); }

  // Runs the searches held on a worker, one after the other and the latest first, so that one
  // overtaken ends after the one that overtook it; returns once they have all ended. What they found
  // reaches the UI thread in the turns that follow.
  void run() {
    std::vector<std::function<void()>> held = std::exchange(m_held, {});
    for (auto job = held.rbegin(); job != held.rend(); ++job) m_pool.start(std::move(*job));
    m_pool.waitForDone();
  }

 private:
  std::vector<std::function<void()>> m_held;
  QThreadPool m_pool;
};

}  // namespace testing_support
