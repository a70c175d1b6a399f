#include "main_window.h"

#include "engine/engine.h"
#include "engine/engine_view.h"

MainWindow::MainWindow(engine::Engine& engine, QWidget* parent)
    : QMainWindow(parent), m_view(new engine::EngineView(this)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Velmora"));
  setCentralWidget(m_view);
  engine.setView(m_view);
  resize(1100, 760);
}
