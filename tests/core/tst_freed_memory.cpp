// Freed memory goes back to the system in one pass on a worker, once the user has left the
// program alone for a second: asked from workers while the user types, the pass waits for the
// typing to stop, and serves every request made before it.
#include "platform/tasks/freed_memory.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {
// Notes when the application's "freedMemoryPending" turns false.
class PendingWatch : public QObject {
 public:
  QElapsedTimer clock;
  qint64 servedAt = -1;
  PendingWatch() {
    clock.start();
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "freedMemoryPending" &&
        !qApp->property("freedMemoryPending").toBool())
      servedAt = clock.elapsed();
    return false;
  }
};
}  // namespace

class TestFreedMemory : public QObject {
  Q_OBJECT

 private slots:
  void thePassWaitsForTheUserToStop() {
    QLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    PendingWatch watch;
    for (int i = 0; i < 3; ++i) QThreadPool::globalInstance()->start(&platform::returnFreedMemory);
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(platform::freedMemoryPending());
    QTRY_VERIFY(qApp->property("freedMemoryPending").toBool());
    // Typing for a while: every key starts the quiet second again.
    qint64 lastKey = -1;
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < 1500) {
      QTest::keyClick(&field, Qt::Key_A);
      lastKey = watch.clock.elapsed();
      QTest::qWait(50);
    }
    QTRY_VERIFY_WITH_TIMEOUT(watch.servedAt >= 0, 15000);
    QVERIFY2(watch.servedAt - lastKey >= 1000,
             qPrintable(QStringLiteral("served %1 ms after the last key").arg(watch.servedAt - lastKey)));
    QVERIFY(!platform::freedMemoryPending());
  }
};

QTEST_MAIN(TestFreedMemory)
#include "tst_freed_memory.moc"
