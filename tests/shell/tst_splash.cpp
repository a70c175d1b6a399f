#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "fake_time_server.h"
#include "test_await.h"

#include "control/myservice/my_service.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/update/code_push.h"

#include <QCoro/QCoroTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {
const char* kProfile = "/API2/users/profile.php";
const char* kEnter = "/API2/auth/enter.php";

// A patch service that the test scripts.
struct ScriptedUpdater : platform::CodePushUpdater {
  QString status = "upToDate";
  int downloadMs = 0;
  QString failure;
  int* checks = nullptr;
  QCoro::Task<QString> checkForUpdate() override {
    if (checks) ++*checks;
    co_return status;
  }
  QCoro::Task<> update() override {
    // The host, and this updater with it, may be gone when the download ends.
    const QString failing = failure;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(downloadMs);
    co_await timer;
    if (!failing.isEmpty()) throw platform::UpdateError(failing.toStdString());
  }
};

struct Start {
  FakeBackend backend;
  FakeTimeServer time;
  int updateChecks = 0;
  std::unique_ptr<AppFixture> app;
  std::unique_ptr<AppProbe> probe;

  void run(const QVariantMap& preferences, std::function<void(ScriptedUpdater&)> script = {}, int limitMs = 3000) {
    AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.timeServer = time.host();
    options.config.timePort = time.port();
    options.config.startupLimitMs = limitMs;
    options.preferences = preferences;
    options.beforeStart = [this, script](AppHost& host) {
      auto updater = std::make_unique<ScriptedUpdater>();
      updater->checks = &updateChecks;
      if (script) script(*updater);
      host.setUpdater(std::move(updater));
      AppFixture::addPage(host, "/home");
    };
    app = std::make_unique<AppFixture>(options);
    probe = std::make_unique<AppProbe>(app->host());
  }
  platform::Preferences* prefs() { return app->host().registry().find<MyService>()->preferences; }
};

const QVariantMap kSignedIn{{"logedIn", true}, {"id", "17"}, {"company", "zorv"}, {"topicList", QStringList{"zorv"}}};

QByteArray profile(int approved) {
  return QStringLiteral(R"({"status":"success","data":[{"users_id":17,"users_approved":%1}]})").arg(approved).toUtf8();
}
}  // namespace

class TestSplash : public QObject {
  Q_OBJECT
 private slots:
  void freshInstallGoesToSignIn();
  void approvedAccountLogsTheStart();
  void endedAccounts_data();
  void endedAccounts();
  void accountInOrderStaysSignedIn_data();
  void accountInOrderStaysSignedIn();
  void unreachableBackendGoesHome();
  void timeOutThenLateInactiveAnswer();
  void endedSessionIsNotMovedByALateTimeOut();
  void patchInstalled();
  void patchFailed();
};

void TestSplash::freshInstallGoesToSignIn() {
  Start s;
  s.run({});
  QCOMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
  QCOMPARE(s.backend.count(kProfile), 0);
  QCOMPARE(s.backend.count(kEnter), 0);
  QCOMPARE(s.updateChecks, 1);
}

void TestSplash::approvedAccountLogsTheStart() {
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(profile(1)));
  s.backend.script(kEnter, ScriptedReply::json(R"({"status":"success"})"));
  s.run(kSignedIn);
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  const RecordedRequest check = s.backend.requestsTo(kProfile).value(0);
  QCOMPARE(check.fieldNames(), (QStringList{"dbName", "id"}));
  QCOMPARE(check.field("dbName"), QStringLiteral("users"));
  QCOMPARE(check.field("id"), QStringLiteral("17"));
  const RecordedRequest log = s.backend.requestsTo(kEnter).value(0);
  QCOMPARE(log.fieldNames(), (QStringList{"dbName", "date", "version", "id"}));
  QCOMPARE(log.field("dbName"), QStringLiteral("users"));
  QCOMPARE(log.field("version"), QStringLiteral("1.3.6"));
  QCOMPARE(log.field("id"), QStringLiteral("17"));
  QVERIFY(QDateTime::fromString(log.field("date"), "yyyy-MM-dd HH:mm:ss").isValid());
  QCOMPARE(s.updateChecks, 1);
}

void TestSplash::endedAccounts_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("message");
  QTest::newRow("inactive") << profile(0) << "The account has been inactive";
  QTest::newRow("inactive, the flag as text") << QByteArray(R"({"status":"success","data":[{"users_approved":"0"}]})")
                                              << "The account has been inactive";
  QTest::newRow("removed") << QByteArray(R"({"status":"fail","data":[]})") << "The account has been removed from the database.";
}

void TestSplash::endedAccounts() {
  QFETCH(QByteArray, reply);
  QFETCH(QString, message);
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(reply));
  s.run(kSignedIn);
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Attention !!"}));
  QCOMPARE(s.probe->topDialog()->text, message);
  QVERIFY(s.prefs()->keys().isEmpty());
  QCOMPARE(s.backend.count(kEnter), 0);
}

void TestSplash::accountInOrderStaysSignedIn_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::newRow("approved") << profile(1);
  QTest::newRow("another status") << QByteArray(R"({"status":"failure"})");
}

void TestSplash::accountInOrderStaysSignedIn() {
  QFETCH(QByteArray, reply);
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(reply));
  s.backend.script(kEnter, ScriptedReply::json(R"({"status":"success"})"));
  s.run(kSignedIn);
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  QCOMPARE(s.prefs()->getString("id"), std::optional<QString>("17"));
  QCOMPARE(s.backend.count(kEnter), 1);
}

void TestSplash::unreachableBackendGoesHome() {
  Start s;
  s.backend.stopListening();
  s.run(kSignedIn);
  // The failure first replaces the stack with "/home" (the "No Internet" dialog goes with it), then
  // the splash moves by the session.
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
}

void TestSplash::timeOutThenLateInactiveAnswer() {
  Start s;
  s.backend.script(kProfile, {200, "application/json", profile(0), 1200});
  s.run(kSignedIn, {}, 300);
  // At the limit: "/home", as the session still says signed in.
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  // The late answer still ends the session.
  QTRY_COMPARE_WITH_TIMEOUT(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Attention !!"}), 5000);
  QVERIFY(s.prefs()->keys().isEmpty());
}

void TestSplash::endedSessionIsNotMovedByALateTimeOut() {
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(profile(0)));
  // The session ends at once, then the patch download outlasts the limit.
  s.run(kSignedIn, [](ScriptedUpdater& u) {
    u.status = "outdated";
    u.downloadMs = 1500;
  }, 500);
  QTest::qWait(800);  // past the limit
  QCOMPARE(s.app->router().stackNames().first(), QStringLiteral("/SignIn"));
  QVERIFY(!s.app->router().stackNames().contains("/home"));
}

void TestSplash::patchInstalled() {
  Start s;
  s.run({}, [](ScriptedUpdater& u) {
    u.status = "outdated";
    u.downloadMs = 200;
  });
  // The splash waits for the update; "Updating..." cannot be dismissed.
  QTRY_VERIFY(s.probe->dialogTitles().contains("Update Complete"));
  QVERIFY(!s.probe->dialogTitles().contains("Updating..."));
  QCOMPARE(s.probe->topDialog()->text, QStringLiteral("The app needs to restart to apply the update."));
  // The restart has no handler on this platform: pressing it changes nothing.
  QVERIFY(s.probe->pressDialogButton("restartNow"));
  QTest::qWait(50);
  QVERIFY(s.probe->dialogTitles().contains("Update Complete"));
}

void TestSplash::patchFailed() {
  Start s;
  s.run({}, [](ScriptedUpdater& u) {
    u.status = "outdated";
    u.failure = "Download failed";
  });
  QCOMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
  const platform::SnackbarRequest* snack = s.app->router().snackbars()->current();
  QVERIFY(snack);
  QCOMPARE(snack->title, QStringLiteral("Update Error"));
  QCOMPARE(snack->message, QStringLiteral("Download failed"));
  QCOMPARE(snack->position, Qt::TopEdge);
  QCOMPARE(snack->durationMs, 3000);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
