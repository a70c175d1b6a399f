#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSteps)

namespace platform {

// Names a step of work on the UI thread for the stall probe (bench/stall_probe), which turns the
// "velmora.steps" category on and reads what ran inside each long event-loop iteration. Off (one
// check of the category) in the product.
class StepTrace {
 public:
  explicit StepTrace(const char* name) : m_name(name), m_on(lcSteps().isDebugEnabled()) {
    if (m_on) m_clock.start();
  }
  ~StepTrace() {
    if (m_on) qCDebug(lcSteps, "%s %.2f", m_name, double(m_clock.nsecsElapsed()) / 1e6);
  }
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

 private:
  const char* m_name;
  bool m_on;
  QElapsedTimer m_clock;
};

}  // namespace platform
