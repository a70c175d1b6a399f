// The reachability probe with its real five-second limit: a backend that takes six seconds to answer
// counts as unreachable although the network is up. Labelled slow.
#include "app_fixture.h"
#include "fake_backend.h"
#include "test_await.h"

#include "model/function/checknet.h"

#include <QElapsedTimer>
#include <QTest>

using namespace testing_support;

class TestProbeSlow : public QObject {
  Q_OBJECT
 private slots:
  void answerAfterSixSecondsIsUnreachable();
};

void TestProbeSlow::answerAfterSixSecondsIsUnreachable() {
  FakeBackend backend;
  backend.scriptHead({200, {}, {}, 6000});
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  options.config.probeTimeoutMs = AppConfig::defaults().probeTimeoutMs;
  QCOMPARE(options.config.probeTimeoutMs, 5000);
  AppFixture app(options);
  QElapsedTimer clock;
  clock.start();
  QVERIFY(!await(checkNet(app.host()), 10000));
  QVERIFY(clock.elapsed() >= 4900);
}

QTEST_MAIN(TestProbeSlow)
#include "tst_probe_slow.moc"
