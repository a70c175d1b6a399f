#pragma once

#include "platform/state/overlay.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

namespace platform {

// What lies behind a menu or a panel that opens as an overlay of the window: a press on it runs
// `onTap` (closing the overlay) and goes no further, and the wheel does not scroll the page under
// it, so the overlay never drifts from the field it belongs to. Transparent; a caller may cut
// holes in it with a mask.
class OverlayBarrier : public QWidget {
 public:
  OverlayBarrier(std::function<void()> onTap, const QString& objectName, QWidget* parent)
      : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(objectName);
    markAsOverlay(this);  // the page under an open list takes no shortcut or pull
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (m_onTap) m_onTap();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }

 private:
  std::function<void()> m_onTap;
};

}  // namespace platform
