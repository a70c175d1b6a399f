#include "platform/tasks/freed_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
// How long the user has left the program alone before the pages go back.
constexpr int kQuietMs = 1000;
constexpr char kPendingProperty[] = "freedMemoryPending";

// The requests not yet served: a pass that starts serves every one made before it.
std::atomic<int> g_asked{0};

// One pass: serves the requests made before it started; those made meanwhile wait for the next.
void trimOnce() {
  const int asked = g_asked.load();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  g_asked.fetch_sub(asked);
}

// Lives on the UI thread: sees the user's input, and starts the pass on a worker once the user
// has left the program alone a while.
class Trimmer : public QObject {
 public:
  Trimmer() {
    m_sinceInput.start();
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &Trimmer::tryNow);
    QCoreApplication::instance()->installEventFilter(this);
  }

  void want() {
    // Told to whoever reads the memory from outside (the stall probe) and waits for the pass.
    QCoreApplication::instance()->setProperty(kPendingProperty, true);
    if (!m_wait.isActive() && !m_running) m_wait.start(kQuietMs);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
        m_sinceInput.start();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void tryNow() {
    const qint64 quiet = m_sinceInput.elapsed();
    if (quiet < kQuietMs) {
      m_wait.start(int(kQuietMs - quiet));
      return;
    }
    m_running = true;
    const QPointer<Trimmer> self(this);
    QThreadPool::globalInstance()->start([self] {
      trimOnce();
      QCoreApplication* app = QCoreApplication::instance();
      if (!app || QCoreApplication::closingDown()) return;
      QMetaObject::invokeMethod(app, [self] {
        if (!self) return;
        self->m_running = false;
        if (g_asked.load() > 0)
          self->want();
        else
          QCoreApplication::instance()->setProperty(kPendingProperty, false);
      });
    });
  }

  QElapsedTimer m_sinceInput;
  QTimer m_wait;
  bool m_running = false;
};

QPointer<Trimmer>& theTrimmer() {
  static QPointer<Trimmer> trimmer;
  return trimmer;
}

void wantOnUiThread() {
  QPointer<Trimmer>& trimmer = theTrimmer();
  if (!trimmer) {
    trimmer = new Trimmer;
    trimmer->setParent(QCoreApplication::instance());
  }
  trimmer->want();
}
}  // namespace

void returnFreedMemory() {
  g_asked.fetch_add(1);
  QCoreApplication* app = QCoreApplication::instance();
  // Ending, the program has no user to wait for.
  if (!app || QCoreApplication::closingDown()) {
    while (g_asked.load() > 0) trimOnce();
    return;
  }
  if (QThread::currentThread() == app->thread())
    wantOnUiThread();
  else
    QMetaObject::invokeMethod(app, &wantOnUiThread, Qt::QueuedConnection);
}

bool freedMemoryPending() { return g_asked.load() > 0; }

}  // namespace platform
