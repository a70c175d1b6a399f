#include "runner.h"

#include "allocator.h"

#include "app_delegate.h"
#include "main_window.h"
#include "plugins/common/app_identity.h"
#include "push/push_client.h"
#include "push/remote_notifications.h"

#include "engine/app_loader.h"
#include "engine/engine.h"
#include "engine/engine_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLoggingCategory>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRunner, "velmora.runner")

// The resources of a static library are brought in by name, outside any namespace.
static void initRunnerResources() { Q_INIT_RESOURCE(runner); }

namespace runner {

namespace {
// Centred on the primary screen, no larger than its free area.
QRect initialContentRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QRect(QPoint(0, 0), kInitialWindowSize);
  const QRect available = screen->availableGeometry();
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kInitialWindowSize.boundedTo(available.size()),
                             available);
}
}  // namespace

int run(int argc, char** argv, const RunOptions& options) {
  // Before the first thread.
  setUpAllocator();
  const std::unique_ptr<QApplication> made = options.makeApplication
                                                 ? options.makeApplication(argc, argv)
                                                 : std::make_unique<QApplication>(argc, argv);
  QApplication& application = *made;
  // The application library loads on a worker while the window is made and shown (under an X
  // server, showing it takes several round trips to the server).
  engine::AppLoader::preload();
  // The font database (the system's fonts read through fontconfig, several milliseconds) fills on a
  // worker while the window and the application are made, instead of inside the first page's show.
  // It is guarded for use from any thread; the UI thread waits for it only if it needs it sooner.
  QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
  QApplication::setApplicationName(app_identity::kName);
  QApplication::setApplicationVersion(app_identity::kVersion);
  // Ties the windows to the desktop entry, for the menu's icon and the task switcher.
  QGuiApplication::setDesktopFileName(app_identity::kDesktopId);
  initRunnerResources();

  PushClient push;
  RemoteNotifications remote;
  AppDelegate delegate(application, push, remote);

  MainWindow window(initialContentRect());
  window.setWindowTitle(app_identity::kName);
  window.awakeFromNib(push);
  if (options.onFirstFrame)
    QObject::connect(window.engineView(), &engine::EngineView::firstFrame, &window,
                     [&window, &options] { options.onFirstFrame(window); });

  // Shown before the library's entry builds the first page, which the next frames paint.
  window.show();
  QString error;
  if (!engine::AppLoader::run(*window.engine(), &error)) {
    qCCritical(lcRunner).noquote() << "Velmora could not start:" << error;
    return 1;
  }
  // After the library: the icon's picture loads its own plugin, which would wait for it.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/runner/velmora.svg")));
  if (options.beforeLoop) options.beforeLoop(window);
  // Launching has finished once the event loop runs.
  QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
  return application.exec();
}

}  // namespace runner
