// The program's shell: the window that keeps its frame, the plugins in their order, the delegate's
// lines and the end of the application with its last window.
#include "settle.h"
#include "test_paths.h"

#include "app_delegate.h"
#include "generated_plugin_registrant.h"
#include "main_window.h"
#include "push/push_client.h"
#include "push/remote_notifications.h"

#include "engine/engine.h"
#include "engine/engine_view.h"
#include "engine/plugin_channels.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// A platform that registers the device: the token comes on the next turn of the event loop.
class ScriptedRemoteNotifications : public RemoteNotifications {
 public:
  explicit ScriptedRemoteNotifications(QByteArray token) : m_token(std::move(token)) {}
  void registerForRemoteNotifications() override {
    QTimer::singleShot(0, this, [this] { emit didRegister(m_token); });
  }

 private:
  QByteArray m_token;
};

// A push client with a service behind it: a device token brings a registration token (or, when
// scripted so, a callback without one).
class ScriptedPushClient : public PushClient {
 public:
  explicit ScriptedPushClient(std::optional<QString> registrationToken)
      : m_registrationToken(std::move(registrationToken)) {}
  void setApnsToken(const QByteArray& token) override {
    PushClient::setApnsToken(token);
    QTimer::singleShot(0, this, [this] { reportRegistrationToken(m_registrationToken); });
  }

 private:
  std::optional<QString> m_registrationToken;
};

bool opensNothing(const QUrl&) { return false; }
}  // namespace

class TestRunner : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void pluginsInTheirOrder();
  void everyPluginIsRegistered();
  void frameIsKeptWhenTheViewIsInstalled_data();
  void frameIsKeptWhenTheViewIsInstalled();
  void registrationLines_data();
  void registrationLines();
  void failedRegistrationIsTheOnlyLine();
  void theProgramSaysRegistrationFailed();
  void applicationEndsWithItsLastWindow();

 private:
  QTemporaryDir m_home;
};

void TestRunner::initTestCase() {
  // The plugins' files go to a folder of this run.
  QVERIFY(m_home.isValid());
  qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
  qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
  qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toUtf8());
}

void TestRunner::pluginsInTheirOrder() {
  QStringList names;
  for (const GeneratedPlugin& plugin : generatedPlugins()) names << plugin.name;
  const QStringList expected{"ConnectivityPlugin", "DeviceInfoPlugin",    "FilePickerPlugin",
                             "PushCorePlugin",     "PushMessagingPlugin", "LocalNotificationsPlugin",
                             "TimezonePlugin",     "OpenFilePlugin",      "PackageInfoPlugin",
                             "PathProviderPlugin", "AnimationPlugin",     "SharePlugin",
                             "PreferencesPlugin",  "SqlitePlugin",        "UrlLauncherPlugin"};
  QCOMPARE(names, expected);
}

void TestRunner::everyPluginIsRegistered() {
  // Each plugin answers on a channel of its own, and registering them all leaves none out.
  MainWindow window(QRect(40, 40, 800, 600));
  PushClient push;
  window.awakeFromNib(push, opensNothing);
  QSet<QString> channels;
  for (const GeneratedPlugin& plugin : generatedPlugins()) {
    channels.insert(plugin.channel);
    QVERIFY2(window.engine()->channels().hasHandler(plugin.channel), qPrintable(plugin.channel));
  }
  QCOMPARE(channels.size(), 15);
  QVERIFY(!window.engine()->channels().hasHandler(engine::plugin_channels::kRestart));
}

void TestRunner::frameIsKeptWhenTheViewIsInstalled_data() {
  QTest::addColumn<QRect>("frame");
  QTest::addColumn<QSize>("shown");
  QTest::newRow("the first window") << QRect(30, 20, 1100, 760) << QSize(1100, 760);
  QTest::newRow("smaller than the content wants") << QRect(50, 60, 420, 600) << QSize(420, 600);
  QTest::newRow("wide and low") << QRect(5, 5, 1400, 600) << QSize(1400, 600);
  // The toolkit's first frame, which it would otherwise replace by what the content asks for.
  QTest::newRow("no frame given") << QRect() << QSize();
  // Below the size at which every screen fits, the window still grows to it.
  QTest::newRow("too small for the screens") << QRect(10, 10, 300, 400) << engine::EngineView::kMinimumSize;
}

void TestRunner::frameIsKeptWhenTheViewIsInstalled() {
  QFETCH(QRect, frame);
  QFETCH(QSize, shown);
  MainWindow window(frame);
  const QRect before = window.geometry();
  if (!frame.isValid()) shown = before.size().expandedTo(engine::EngineView::kMinimumSize);
  PushClient push;
  window.awakeFromNib(push, opensNothing);
  // Content that would like more room than the frame gives, as the application's pages do.
  auto* content = new QWidget;
  content->setMinimumSize(engine::EngineView::kMinimumSize);
  content->resize(1600, 1200);
  window.engineView()->setContent(content);
  QCOMPARE(window.centralWidget(), window.engineView());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.size(), shown);
  // The desktop places a window that was given no place.
  if (frame.isValid()) QCOMPARE(window.geometry().topLeft(), frame.topLeft());
}

void TestRunner::registrationLines_data() {
  QTest::addColumn<QByteArray>("deviceToken");
  QTest::addColumn<std::optional<QString>>("registrationToken");
  QTest::addColumn<QStringList>("lines");
  const QByteArray token =
      QByteArray::fromHex("8f3a5c0d9e71b2c4a6f80d1e3b5c7a9f0e2d4c6b8a7f6e5d4c3b2a1908f7e6d5");
  QTest::newRow("a 32-byte token and a registration token")
      << token << std::optional<QString>("fcm-7Qx2-registration-token")
      << QStringList{"APNs Token: 32 bytes", "Push registration token received"};
  QTest::newRow("a callback without a registration token")
      << token << std::optional<QString>()
      << QStringList{"APNs Token: 32 bytes", "Push registration token received"};
  QTest::newRow("a token of another size")
      << QByteArray(100, '\x7f') << std::optional<QString>("abc")
      << QStringList{"APNs Token: 100 bytes", "Push registration token received"};
}

void TestRunner::registrationLines() {
  QFETCH(QByteArray, deviceToken);
  QFETCH(std::optional<QString>, registrationToken);
  QFETCH(QStringList, lines);
  ScriptedPushClient push(registrationToken);
  ScriptedRemoteNotifications remote(deviceToken);
  QStringList written;
  AppDelegate delegate(*qApp, push, remote, [&written](const QString& line) { written << line; });
  delegate.applicationDidFinishLaunching();
  QVERIFY(push.isConfigured());
  QCOMPARE(push.delegate(), &delegate);
  // Nothing is answered before the event loop turns.
  QVERIFY(written.isEmpty());
  QTRY_COMPARE(written, lines);
  QCOMPARE(push.apnsToken(), deviceToken);
  // No line shows a token, in any form.
  for (const QString& line : written) {
    QVERIFY(!line.contains(QString::fromLatin1(deviceToken.toHex()), Qt::CaseInsensitive));
    QVERIFY(!line.contains(QString::fromLatin1(deviceToken.toBase64())));
    QVERIFY(!line.contains(QString::fromLatin1(deviceToken.left(4).toHex()), Qt::CaseInsensitive));
    if (registrationToken) QVERIFY(!line.contains(*registrationToken));
  }
}

void TestRunner::failedRegistrationIsTheOnlyLine() {
  PushClient push;
  RemoteNotifications remote;
  QStringList written;
  AppDelegate delegate(*qApp, push, remote, [&written](const QString& line) { written << line; });
  delegate.applicationDidFinishLaunching();
  QTRY_COMPARE(written,
               QStringList{"Failed to register for remote notifications: remote notifications are not "
                           "available on this platform"});
  QVERIFY(testing_support::runPosted());  // a second answer would have come by now
  QCOMPARE(written.size(), 1);
  QVERIFY(push.apnsToken().isEmpty());
}

void TestRunner::theProgramSaysRegistrationFailed() {
  // The program itself writes the line to its standard output, once, and runs on.
  QTemporaryDir home;
  QProcess velmora;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_CACHE_HOME", home.filePath("cache"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  velmora.setProcessEnvironment(env);
  velmora.start(testing_support::programPath(QStringLiteral("Velmora")), {});
  QString output;
  QVERIFY(QTest::qWaitFor(
      [&] {
        velmora.waitForReadyRead(100);
        output += QString::fromLocal8Bit(velmora.readAllStandardOutput());
        return output.contains('\n') || velmora.state() == QProcess::NotRunning;
      },
      30000));
  QCOMPARE(output,
           QString("Failed to register for remote notifications: remote notifications are not available "
                   "on this platform\n"));
  QCOMPARE(velmora.state(), QProcess::Running);
  velmora.kill();
  velmora.waitForFinished(5000);
}

void TestRunner::applicationEndsWithItsLastWindow() {
  // Left running by the application object alone, the loop would go on after the window closed.
  qApp->setQuitOnLastWindowClosed(false);
  PushClient push;
  RemoteNotifications remote;
  AppDelegate delegate(*qApp, push, remote, [](const QString&) {});
  QVERIFY(delegate.applicationShouldTerminateAfterLastWindowClosed());
  MainWindow window(QRect(0, 0, 800, 600));
  window.awakeFromNib(push, opensNothing);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTimer::singleShot(0, &window, &QWidget::close);
  // The loop still running after this long means the application did not end.
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(3); });
  QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(TestRunner)
#include "tst_runner.moc"
