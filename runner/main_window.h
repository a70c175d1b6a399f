#pragma once

#include "plugins/common/url_opener.h"

#include <QMainWindow>
#include <QRect>

namespace engine {
class Engine;
class EngineView;
}  // namespace engine
class PushClient;

// The application window. Its content is the engine's view; the window keeps the frame it was
// given when the view is installed (Qt would grow it to a larger content otherwise), but never
// below the size at which every screen fits.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The content rectangle (none: the toolkit's first frame) and flags go to the window unchanged.
  MainWindow(const QRect& contentRect, Qt::WindowFlags flags = {}, QWidget* parent = nullptr);

  // Once the window is made, in this order: a new engine with its view; the frame read; the view
  // made the window's content; the frame set back; every native plugin registered on the engine.
  void awakeFromNib(PushClient& push, UrlOpener open = desktopOpener());

  // Null before awakeFromNib().
  engine::Engine* engine() const { return m_engine; }
  engine::EngineView* engineView() const { return m_view; }

 private:
  engine::Engine* m_engine = nullptr;
  engine::EngineView* m_view = nullptr;
};
