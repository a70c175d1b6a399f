/*
 * Builds the application's window and, in a second step, gives it an engine with a view and
 * registers the plugins on that engine.
 */
#include "main_window.h"

#include "generated_plugin_registrant.h"
#include "plugins/plugin_registrar.h"

#include "engine/engine.h"
#include "engine/engine_view.h"

MainWindow::MainWindow(const QRect& contentRect, Qt::WindowFlags flags, QWidget* parent)
    : QMainWindow(parent, flags) {
  setObjectName(QStringLiteral("mainWindow"));
  // No rectangle given: the window keeps the toolkit's first frame.
  if (contentRect.isValid()) setGeometry(contentRect);
}

void MainWindow::awakeFromNib(PushClient& push, UrlOpener open) {
  // Owned by the window, which deletes it.
  m_engine = new engine::Engine(this);
  m_view = new engine::EngineView;
  m_engine->setView(m_view);
  const QRect frame = geometry();
  // Takes ownership of the view, which was made without a parent.
  setCentralWidget(m_view);
  setGeometry(frame);
  // Lives only for this call; a plugin needing it later keeps a copy.
  PluginRegistrar registrar{*m_engine, push, std::move(open)};
  registerGeneratedPlugins(registrar);
}
