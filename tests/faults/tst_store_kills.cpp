#include "store_states.h"
#include "test_paths.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool runChild(const QStringList& arguments, QByteArray* output = nullptr, bool* killed = nullptr) {
  QProcess child;
  child.start(testing_support::programPath(QStringLiteral("store_kill_child")), arguments);
  if (!child.waitForFinished(120000)) return false;
  if (output) *output = child.readAllStandardOutput();
  if (killed) *killed = child.exitStatus() == QProcess::CrashExit;
  if (child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0) {
    qWarning().noquote() << child.readAllStandardError();
    return false;
  }
  return true;
}

long opsOf(const QByteArray& output) {
  const qsizetype at = output.indexOf("ops ");
  return at < 0 ? -1 : output.mid(at + 4).trimmed().toLong();
}
}  // namespace

// SIGKILL at chosen file operations of each write, in a child process: the write's every operation
// when it has few, otherwise a seeded sample of them with the first and last, each a clean stop or,
// for a write, a torn one with part of its bytes on disk. Every reopen must find the whole state
// before the write or the whole state after it, and no file moved aside as damaged.
class TestStoreKills : public QObject {
  Q_OBJECT
 private slots:
  void killedWriteLeavesOldOrNew_data();
  void killedWriteLeavesOldOrNew();
};

void TestStoreKills::killedWriteLeavesOldOrNew_data() {
  QTest::addColumn<QString>("write");
  for (const QString& write : store_states::writes()) QTest::newRow(qPrintable(write)) << write;
}

void TestStoreKills::killedWriteLeavesOldOrNew() {
  QFETCH(QString, write);
  QTemporaryDir before, after;
  QVERIFY(runChild({"prepare", write, before.path()}));
  QVERIFY(runChild({"prepare", write, after.path()}));
  QByteArray output;
  QVERIFY(runChild({"run", write, after.path(), "0", "0"}, &output));
  const long ops = opsOf(output);
  QVERIFY2(ops > 0, output.constData());
  const QString oldState = store_states::summary(write, before.path());
  const QString newState = store_states::summary(write, after.path());
  QVERIFY(!oldState.startsWith("damaged") && !newState.startsWith("damaged"));
  QVERIFY(oldState != newState);

  // The points: all of them for a short write, else 40 of them drawn with a fixed seed.
  QList<long> points;
  QRandomGenerator random(quint32(qHash(write)) ^ 19u);
  if (ops <= 40) {
    for (long at = 1; at <= ops; ++at) points << at;
  } else {
    points << 1 << ops;
    while (points.size() < 40) points << long(random.bounded(quint32(ops))) + 1;
  }
  int sawOld = 0, sawNew = 0;
  for (const long at : std::as_const(points)) {
    const long torn = random.bounded(2) ? long(random.bounded(8192u)) : 0;
    QTemporaryDir folder;
    QVERIFY(runChild({"prepare", write, folder.path()}));
    bool killed = false;
    QVERIFY(runChild({"run", write, folder.path(), QString::number(at), QString::number(torn)}, nullptr,
                     &killed));
    QVERIFY2(killed, qPrintable(QStringLiteral("operation %1 of %2 was not reached").arg(at).arg(ops)));
    const QString state = store_states::summary(write, folder.path());
    const bool isOld = state == oldState, isNew = state == newState;
    QVERIFY2(isOld || isNew, qPrintable(QStringLiteral("killed at operation %1 of %2 (%3 bytes torn): %4")
                                            .arg(at)
                                            .arg(ops)
                                            .arg(torn)
                                            .arg(state.left(200))));
    sawOld += isOld;
    sawNew += isNew;
  }
  qInfo().noquote() << write << ":" << ops << "file operations," << points.size() << "kill points," << sawOld
                    << "left the old state," << sawNew << "the new one, 0 corrupt";
}

QTEST_GUILESS_MAIN(TestStoreKills)
#include "tst_store_kills.moc"
