/*
 * Kills a child process with SIGKILL while it works on a box, then opens the same folder here and
 * checks that the box holds one complete set of rows. The child's output lines time the kill, and
 * the data rows vary how many lines and milliseconds pass first.
 */
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"
#include "test_paths.h"

#include "platform/boxstore/box_store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestBoxCrash : public QObject {
  Q_OBJECT
 private slots:
  void killedMidReplaceLeavesOneGeneration_data();
  void killedMidReplaceLeavesOneGeneration();
};

void TestBoxCrash::killedMidReplaceLeavesOneGeneration_data() {
  QTest::addColumn<int>("replacementsBeforeKill");
  QTest::addColumn<int>("extraDelayMs");
  // Wherever the kill lands, the box must hold one whole generation.
  QTest::newRow("right after the first commit") << 0 << 0;
  QTest::newRow("a few replacements in") << 2 << 7;
  QTest::newRow("later, mid-stream") << 4 << 23;
}

void TestBoxCrash::killedMidReplaceLeavesOneGeneration() {
  QFETCH(int, replacementsBeforeKill);
  QFETCH(int, extraDelayMs);
  QTemporaryDir dir;
  QProcess child;
  child.start(testing_support::programPath(QStringLiteral("box_crash_child")), {dir.path()});
  QVERIFY(child.waitForStarted());
  int lines = 0;
  bool ready = false;
  QVERIFY(QTest::qWaitFor(
      [&] {
        while (child.canReadLine()) {
          const QByteArray line = child.readLine();
          if (line.startsWith("ready")) ready = true;
          // The ready line counts too: with 2 replacements asked for, the wait ends at the third
          // line, ready being the first.
          if (ready) ++lines;
        }
        return ready && lines > replacementsBeforeKill;
      },
      60000));
  QTest::qWait(extraDelayMs);
  ::kill(pid_t(child.processId()), SIGKILL);
  // The child must have ended before this process opens its files; a killed child counts as
  // finished.
  QVERIFY(child.waitForFinished());

  platform::BoxStore store(dir.path());
  store.registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store.registerAdapter(std::make_unique<NotesModelAdapter>());
  store.registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  const QList<DrnameForTest> doctors = store.openBox("MyBox")->valuesAs<DrnameForTest>();
  // Checked first, since an empty list has no first row to take the generation from.
  QCOMPARE(doctors.size(), 20000);
  const QString generation = *doctors.first().surveyName;
  int sameGeneration = 0;
  // Rows mixed from two generations would leave this count below 20000, even with the right number
  // of rows.
  for (const DrnameForTest& d : doctors) sameGeneration += (d.surveyName == generation);
  QCOMPARE(sameGeneration, 20000);
  QCOMPARE(*doctors.last().surveyId, QStringLiteral("19999"));
}

QTEST_GUILESS_MAIN(TestBoxCrash)
#include "tst_box_crash.moc"
