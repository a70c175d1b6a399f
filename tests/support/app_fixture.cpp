/*
 * Runs the application inside a test, with its own engine, window and host, up to the page where
 * start-up ends. signedIn() comes first: it scripts the backend and returns the Options that the
 * constructor then takes. The constructor stores the preferences, builds the window and the host,
 * lets the test adjust the host and only then starts the application. After that, tests reach the
 * running application through router(), preferences() and addPage().
 */
#include "app_fixture.h"

#include "fake_backend.h"
#include "fake_time_server.h"

#include "session_access.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "main.h"

#include "engine/engine_view.h"
#include "platform/state/router.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace testing_support {

// The defaults point at port 1 of the local machine, so a test that needs a backend or a time
// server has to replace them, as signedIn() does.
AppConfig AppFixture::testConfig() {
  AppConfig config;
  config.base = QUrl(QStringLiteral("http://127.0.0.1:1"));
  config.timeServer = QStringLiteral("127.0.0.1");
  config.timePort = 1;
  // A backend that is there answers the probe however busy the machine is; one that is not refuses
  // at once. A test of the probe's own limit sets a short one.
  config.probeTimeoutMs = 30000;
  config.requestInactivityMs = 3000;
  config.timeQueryTimeoutMs = 500;
  config.startupLimitMs = 2000;
  config.buttonWaitingMs = 0;  // the sign-in tests alone waited half a minute on it
  return config;
}

AppFixture::AppFixture(Options options) : m_engine(std::make_unique<TestEngine>()) {
  const QSize windowSize = options.windowSize;
  const QVariantMap& preferences = options.preferences;
  if (!preferences.isEmpty()) {
    // Opening a file for writing doesn't create its folder, so that is made first. The preferences
    // must be on disk before the application starts and reads them.
    QDir().mkpath(QFileInfo(m_engine->preferencesFile()).absolutePath());
    QFile file(m_engine->preferencesFile());
    if (file.open(QIODevice::WriteOnly))
      file.write(QJsonDocument(QJsonObject::fromVariantMap(preferences)).toJson());
  }
  m_window = std::make_unique<QMainWindow>();
  auto* view = new engine::EngineView;
  m_window->setCentralWidget(view);
  m_engine->engine().setView(view);
  m_window->resize(windowSize);
  m_window->show();
  m_host = new AppHost(m_engine->engine(), options.config, &m_engine->engine());
  // An exit request is recorded instead of ending the test process.
  m_host->exitProcess = [this](int status) { exitRequests << status; };
  // The last chance to change the host or add pages before the application runs.
  if (options.beforeStart) options.beforeStart(*m_host);
  await(appMain(*m_host));
  // The splash page runs the start-up checks and then moves on; tests start from where it lands.
  if (!QTest::qWaitFor([this] { return m_host->isStartupSettled(); }, 20000))
    qWarning("the start-up checks did not settle");
}

AppFixture::~AppFixture() {
  // The window goes first and takes the EngineView with it, while the engine that view is attached
  // to still exists.
  m_window.reset();
  m_engine.reset();
}

platform::Router& AppFixture::router() { return *m_host->router(); }

platform::Preferences& AppFixture::preferences() { return *SessionAccess::preferences(*m_host); }

AppFixture::Options AppFixture::signedIn(FakeBackend& backend, FakeTimeServer& time,
                                         const QVariantMap& session) {
  backend.script(QStringLiteral("/API2/users/profile.php"),
                 ScriptedReply::json(R"({"status":"success","data":[{"users_id":17,"users_approved":1}]})"));
  backend.script(QStringLiteral("/API2/auth/enter.php"), ScriptedReply::json(R"({"status":"success"})"));
  backend.script(QStringLiteral("/API2/notification/fetch_notifications.php"),
                 ScriptedReply::json(R"({"status":"success","data":[]})"));
  Options options;
  options.config.base = backend.baseUrl();
  options.config.timeServer = time.host();
  options.config.timePort = time.port();
  options.preferences = {{QStringLiteral("logedIn"), true},
                         {QStringLiteral("id"), QStringLiteral("17")},
                         {QStringLiteral("company"), QStringLiteral("zorv")},
                         {QStringLiteral("topicList"), QStringList{QStringLiteral("zorv")}}};
  // The session is laid over the defaults. A valid value replaces or adds a key, while an invalid
  // QVariant removes it: {"company", QVariant()} gives a start without a stored company.
  for (auto it = session.begin(); it != session.end(); ++it) {
    if (it.value().isValid())
      options.preferences.insert(it.key(), it.value());
    else
      options.preferences.remove(it.key());
  }
  return options;
}

void AppFixture::addPage(AppHost& host, const QString& path) {
  platform::RouteDefinition route;
  route.path = path;
  route.durationMs = 0;
  // The path is captured by value because the page is built later, when the route opens. A page
  // for "/x" gets the object name "page/x", by which a test can find it.
  route.build = [path](platform::PageContext&) -> QWidget* {
    auto* page = new QLabel(path);
    page->setObjectName(QStringLiteral("page") + path);
    return page;
  };
  host.routes().add(std::move(route));
}

void AppFixture::addPage(const QString& path, std::function<void(platform::PageContext&, QWidget*)> extra,
                         platform::Transition transition, int durationMs) {
  platform::RouteDefinition route;
  route.path = path;
  route.transition = transition;
  route.durationMs = durationMs;
  // `extra` is copied into the closure too and runs on every build, after the label has its name.
  route.build = [path, extra](platform::PageContext& context) -> QWidget* {
    auto* page = new QLabel(path);
    page->setObjectName(QStringLiteral("page") + path);
    if (extra) extra(context, page);
    return page;
  };
  m_host->routes().add(std::move(route));
}

}  // namespace testing_support
