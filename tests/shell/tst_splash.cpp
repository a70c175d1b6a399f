#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "model/function/initialize_check.h"

#include "platform/preferences/preferences.h"
#include "platform/state/result_slot.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/update/code_push.h"

#include <QPushButton>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace testing_support;

namespace {
const char* kProfile = "/API2/users/profile.php";
const char* kEnter = "/API2/auth/enter.php";

// A patch service that the test scripts: its check can fail, and its download can be held until the
// test lets it end.
struct ScriptedUpdater : platform::CodePushUpdater {
  QString status = "upToDate";
  QString checkFailure;                        // not empty: the check fails with this error
  std::optional<QString> failure;              // the download fails with this update error
  std::shared_ptr<platform::ResultSlot> gate;  // the download ends once the test completes it
  std::function<void()> whileDownloading;      // runs as the download starts
  int* checks = nullptr;
  QCoro::Task<QString> checkForUpdate() override {
    if (checks) ++*checks;
    if (!checkFailure.isEmpty()) throw std::runtime_error(checkFailure.toStdString());
    co_return status;
  }
  QCoro::Task<> update() override {
    // The host, and this updater with it, may be gone when the download ends.
    const std::optional<QString> failing = failure;
    const std::shared_ptr<platform::ResultSlot> held = gate;
    if (whileDownloading) whileDownloading();
    if (held) co_await platform::awaitResult(held);
    if (failing) throw platform::UpdateError(failing->toStdString());
  }
};

struct Start {
  FakeBackend backend;
  FakeTimeServer time;
  AppConfig config = AppFixture::testConfig();
  int updateChecks = 0;
  std::unique_ptr<AppFixture> app;
  std::unique_ptr<AppProbe> probe;

  void run(const QVariantMap& preferences, std::function<void(ScriptedUpdater&, AppHost&)> script = {},
           int limitMs = 3000) {
    AppFixture::Options options;
    options.config = config;
    options.config.base = backend.baseUrl();
    options.config.timeServer = time.host();
    options.config.timePort = time.port();
    options.config.startupLimitMs = limitMs;
    options.preferences = preferences;
    options.beforeStart = [this, script](AppHost& host) {
      auto updater = std::make_unique<ScriptedUpdater>();
      updater->checks = &updateChecks;
      if (script) script(*updater, host);
      host.setUpdater(std::move(updater));
      AppFixture::addPage(host, "/home");
    };
    app = std::make_unique<AppFixture>(options);
    probe = std::make_unique<AppProbe>(app->host());
  }
  // A patch is out; its download lasts until the test completes the slot handed back.
  std::shared_ptr<platform::ResultSlot> runHoldingTheDownload(const QVariantMap& preferences, int limitMs) {
    auto download = std::make_shared<platform::ResultSlot>();
    auto script = [download](ScriptedUpdater& u, AppHost&) {
      u.status = "outdated";
      u.gate = download;
    };
    run(preferences, script, limitMs);
    return download;
  }
  platform::Preferences* prefs() { return &app->preferences(); }
};

const QVariantMap kSignedIn{
    {"logedIn", true}, {"id", "17"}, {"company", "zorv"}, {"topicList", QStringList{"zorv"}}};

QByteArray profile(int approved) {
  return QStringLiteral(R"({"status":"success","data":[{"users_id":17,"users_approved":%1}]})")
      .arg(approved)
      .toUtf8();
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
  void approvalCheckGivesUpAfterItsWait();
  void endedSessionIsNotMovedByALateTimeOut();
  void failingUpdateCheckAfterTheSessionEnded();
  void updatingCannotBeDismissed();
  void patchInstalled();
  void patchCompletedOverHomeAfterTheLimit();
  void patchFailed_data();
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
  QTest::newRow("inactive, the flag as text")
      << QByteArray(R"({"status":"success","data":[{"users_approved":"0"}]})")
      << "The account has been inactive";
  QTest::newRow("removed") << QByteArray(R"({"status":"fail","data":[]})")
                           << "The account has been removed from the database.";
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
  QCOMPARE(AppConfig::defaults().approvalWaitMs, 120000);
  Start s;
  // The verdict comes well after the start-up limit, and after the usual inactivity limit too.
  s.config.requestInactivityMs = 300;
  s.backend.script(kProfile, {200, "application/json", profile(0), 1200});
  s.run(kSignedIn, {}, 300);
  // At the limit: "/home", as the session still says signed in; nothing holds the screen.
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  // The late answer still ends the session.
  QTRY_COMPARE_WITH_TIMEOUT(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Attention !!"}),
                            10000);
  QVERIFY(s.prefs()->keys().isEmpty());
}

void TestSplash::approvalCheckGivesUpAfterItsWait() {
  Start s;
  s.config.approvalWaitMs = 400;
  s.backend.script(kProfile, {200, "application/json", profile(0), 5000});
  s.run(kSignedIn, {}, 200);
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  // Past its own wait the check fails as any post does; the session stays.
  QTRY_COMPARE_WITH_TIMEOUT(s.probe->snackbar().value_or(SnackbarInfo{}).message,
                            QStringLiteral("Unknown error"), 10000);
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  QCOMPARE(s.prefs()->getString("id"), std::optional<QString>("17"));
  QCOMPARE(s.backend.count(kEnter), 0);
}

void TestSplash::endedSessionIsNotMovedByALateTimeOut() {
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(profile(0)));
  // The session ends at once, then the patch download outlasts the limit. The limit leaves a slow
  // (sanitized) build the time to hear the profile first.
  const auto download = s.runHoldingTheDownload(kSignedIn, 2000);
  // The start-up has settled, so the limit has passed: it moved nothing.
  QCOMPARE(s.app->router().stackNames(),
           (QStringList{"/SignIn", "dialog:Attention !!", "dialog:Updating..."}));
  download->complete(QVariant());
  QTRY_COMPARE(s.app->router().stackNames(),
               (QStringList{"/SignIn", "dialog:Attention !!", "dialog:Update Complete"}));
}

void TestSplash::failingUpdateCheckAfterTheSessionEnded() {
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(profile(0)));
  s.run(kSignedIn, [](ScriptedUpdater& u, AppHost&) { u.checkFailure = "the patch service is down"; });
  QCOMPARE(s.updateChecks, 1);
  // The failure would move to "/home"; the ended session keeps the user on the sign-in page.
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Attention !!"}));
  QCOMPARE(s.probe->topDialog()->text, QStringLiteral("The account has been inactive"));
}

void TestSplash::updatingCannotBeDismissed() {
  Start s;
  QStringList shown;
  QStringList afterDismissals;
  s.run({}, [&](ScriptedUpdater& u, AppHost& host) {
    u.status = "outdated";
    // While the patch downloads, the user tries every way of closing the dialog.
    u.whileDownloading = [&, host = &host] {
      platform::Router& router = *host->router();
      shown = router.stackNames();
      QWidget* layer = router.openDialogs().last()->parentWidget();
      QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
      QTest::keyClick(layer, Qt::Key_Escape);
      router.backGesture();
      afterDismissals = router.stackNames();
    };
  });
  QCOMPARE(shown, (QStringList{"/SplashScreen", "dialog:Updating..."}));
  QCOMPARE(afterDismissals, shown);
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Update Complete"}));
}

void TestSplash::patchInstalled() {
  Start s;
  s.run({}, [](ScriptedUpdater& u, AppHost&) { u.status = "outdated"; });
  // The splash waited for the update, made its move, and the dialog shows over where it landed.
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/SignIn", "dialog:Update Complete"}));
  QCOMPARE(s.probe->topDialog()->text, QStringLiteral("The app needs to restart to apply the update."));
  // The restart has no handler on this platform: pressing it changes nothing.
  QVERIFY(s.probe->pressDialogButton("restartNow"));
  QVERIFY(runPosted());  // the channel's "no handler" has come back by now
  QVERIFY(s.probe->dialogTitles().contains("Update Complete"));
}

void TestSplash::patchCompletedOverHomeAfterTheLimit() {
  Start s;
  s.backend.script(kProfile, ScriptedReply::json(profile(1)));
  s.backend.script(kEnter, ScriptedReply::json(R"({"status":"success"})"));
  // The limit leaves time for the checks to reach the download on a loaded machine: what this test
  // is about is a limit that falls while the patch downloads.
  QStringList shown;
  auto download = std::make_shared<platform::ResultSlot>();
  s.run(
      kSignedIn,
      [&](ScriptedUpdater& u, AppHost& host) {
        u.status = "outdated";
        u.gate = download;
        u.whileDownloading = [&, host = &host] { shown = host->router()->stackNames(); };
      },
      2000);
  QTRY_VERIFY(!shown.isEmpty());
  QCOMPARE(shown, (QStringList{"/SplashScreen", "dialog:Updating..."}));
  // At the limit the stack was replaced: "Updating..." went with it.
  QTRY_COMPARE_WITH_TIMEOUT(s.app->router().stackNames(), QStringList{"/home"}, 10000);
  download->complete(QVariant());
  QTRY_COMPARE(s.app->router().stackNames(), (QStringList{"/home", "dialog:Update Complete"}));
}

void TestSplash::patchFailed_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("with a text") << "Download failed";
  QTest::newRow("without one") << "";
}

void TestSplash::patchFailed() {
  QFETCH(QString, text);
  Start s;
  s.run({}, [text](ScriptedUpdater& u, AppHost&) {
    u.status = "outdated";
    u.failure = text;
  });
  QCOMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
  const platform::SnackbarRequest* snack = s.app->router().snackbars()->current();
  QVERIFY(snack);
  QCOMPARE(snack->title, QStringLiteral("Update Error"));
  // The error's own text form, whatever it is.
  QCOMPARE(snack->message, text);
  QCOMPARE(snack->position, Qt::TopEdge);
  QCOMPARE(snack->durationMs, 3000);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
