#include "screen_fixture.h"

#include "session_access.h"

#include "platform/state/navigator.h"
#include "platform/state/page_context.h"
#include "platform/state/page_transition.h"
#include "platform/state/route_table.h"
#include "platform/tasks/spawn.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace testing_support {

ScreenFixture::ScreenFixture(Options options) {
  AppFixture::Options start;
  if (options.signedIn) {
    start = AppFixture::signedIn(backend, time, options.session);
  } else {
    start.preferences = options.session;
    start.config.base = backend.baseUrl();
    start.config.timeServer = time.host();
    start.config.timePort = time.port();
  }
  // Set after the branch because signedIn() replaces the start options as a whole. The test's
  // configure comes later still, so it has the last word over the fakes' addresses.
  start.windowSize = options.windowSize;
  if (options.configure) options.configure(start.config);
  const QStringList pages = options.pages;
  const auto addStandIns = [this, pages](AppHost& host) {
    for (const QString& path : pages) {
      platform::RouteDefinition route;
      route.path = path;
      route.durationMs = 0;
      route.build = [this, path](platform::PageContext& context) -> QWidget* {
        opened.append({path, context.arguments});
        auto* page = new QLabel(path);
        page->setObjectName(QStringLiteral("page") + path);
        return page;
      };
      host.routes().add(std::move(route));
    }
  };
  std::function<void(AppHost&)> beforeStart = options.beforeStart;
  start.beforeStart = [addStandIns, beforeStart](AppHost& host) {
    addStandIns(host);
    if (beforeStart) beforeStart(host);
  };
  app = std::make_unique<AppFixture>(start);
  // The root registers the application's pages at start-up, in place of stand-ins of the same
  // name: from here on the stand-ins are the pages again.
  addStandIns(app->host());
  probe = std::make_unique<AppProbe>(app->host());
}

platform::Preferences& ScreenFixture::preferences() const { return *SessionAccess::preferences(host()); }

void ScreenFixture::open(const QString& route, const QVariant& arguments) {
  platform::spawn("a test's page", router().toNamed(route, arguments));
  waitForCompletePage();
}

void ScreenFixture::openAlone(const QString& route, const QVariant& arguments) {
  router().offAllNamed(route, arguments);
  waitForCompletePage();
}

// Waits for the content first, then for the transition to be gone; having no view counts as
// entered. Each wait gives up after 5 seconds with only a warning, so the test goes on to its own
// checks.
void ScreenFixture::waitForShownPage() const {
  waitForCompletePage();
  if (!QTest::qWaitFor([this] { return !router().view() || !router().view()->transition(); }, 5000))
    qWarning("the page on show did not end its entrance");
}

void ScreenFixture::waitForCompletePage() const {
  // A page that fills in the rest of its content on the turns after its build: the test starts from
  // the page as it shows, all there. Nothing is waited for when it was built whole.
  if (!QTest::qWaitFor([this] { return platform::isPageComplete(page()); }, 5000))
    qWarning("the page on show did not complete");
}

QWidget* ScreenFixture::dialog() const { return probe->topDialog() ? probe->topDialog()->content : nullptr; }

void ScreenFixture::pickerAnswers(const QStringList& paths) {
  app->testEngine().channels().setHandler(
      engine::plugin_channels::kFilePicker,
      [paths](const QString&, const QVariant&, const engine::ChannelReply& reply) {
        // An invalid value stands for a cancelled pick. Otherwise paths a.png and b.png are
        // answered as a list of two maps, {path: a.png} and {path: b.png}.
        if (paths.isEmpty()) return reply.success(QVariant());
        QVariantList files;
        for (const QString& path : paths) files << QVariantMap{{"path", path}};
        reply.success(files);
      });
}

std::shared_ptr<QStringList> ScreenFixture::recordOpens() {
  // Shared between the handler and the caller, so the list lives as long as either holds it. It
  // hides the member of the same name, which records pages, not files.
  auto opened = std::make_shared<QStringList>();
  app->testEngine().channels().setHandler(
      engine::plugin_channels::kOpenFile,
      [opened](const QString&, const QVariant& arguments, const engine::ChannelReply& reply) {
        *opened << arguments.toMap().value("path").toString();
        reply.success(QVariantMap{{"type", "done"}});
      });
  return opened;
}

QStringList ScreenFixture::pictures(const QString& folder, const QList<QSize>& sizes) {
  QStringList paths;
  for (const QSize& size : sizes) {
    QImage image(size, QImage::Format_RGB32);
    // paths.size() is still the index of the picture being made, so red steps through 30, 50, 70
    // and tells the pictures apart. It stays within 255 for twelve sizes: 30 + 20 * 11 = 250.
    image.fill(QColor(30 + 20 * int(paths.size()), 90, 160));
    const QString path = QDir(folder).filePath(QStringLiteral("picture%1.png").arg(paths.size()));
    image.save(path);
    paths << path;
  }
  return paths;
}

}  // namespace testing_support
