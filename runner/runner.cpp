#include "runner.h"

#include "app_delegate.h"
#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "engine/app_loader.h"
#include "engine/engine.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRunner, "velmora.runner")

namespace runner {

int run(int argc, char** argv, const RunOptions& options) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setApplicationVersion(QStringLiteral("1.3.6"));
  AppDelegate delegate(application);

  engine::Engine engine;
  MainWindow window(engine);
  registerGeneratedPlugins(engine);
  if (options.onFirstFrame)
    QObject::connect(window.engineView(), &engine::EngineView::firstFrame, &window,
                     [&window, &options] { options.onFirstFrame(window); });

  QString error;
  if (!engine::AppLoader::run(engine, &error)) {
    qCCritical(lcRunner).noquote() << "Velmora could not start:" << error;
    return 1;
  }
  window.show();
  delegate.applicationDidFinishLaunching(engine);
  return application.exec();
}

}  // namespace runner
