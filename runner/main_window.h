#pragma once

#include <QMainWindow>

namespace engine {
class Engine;
class EngineView;
}  // namespace engine

// The application window: keeps its frame and shows the engine's view as its whole content.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(engine::Engine& engine, QWidget* parent = nullptr);
  engine::EngineView* engineView() const { return m_view; }

 private:
  engine::EngineView* m_view;
};
