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
  explicit StepTrace(const char* name, const QString& detail = QString())
      : m_name(name), m_on(lcSteps().isDebugEnabled()) {
    if (!m_on) return;
    m_detail = detail;
    m_clock.start();
  }
  ~StepTrace() {
    if (m_on)
      qCDebug(lcSteps, "%s%s%s %.2f ms", m_name, m_detail.isEmpty() ? "" : " ", qPrintable(m_detail),
              double(m_clock.nsecsElapsed()) / 1e6);
  }
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

 private:
  const char* m_name;
  bool m_on;
  QString m_detail;
  QElapsedTimer m_clock;
};

}  // namespace platform
