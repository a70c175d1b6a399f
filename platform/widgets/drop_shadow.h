#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

namespace platform {

// How a raised surface's shadow looks: the blur, its offset below the surface, its colour and
// the surface's corner radius.
struct ShadowLook {
  qreal blurRadius = 6;
  QPointF offset{0, 1.5};
  QColor color{0, 0, 0, 70};
  qreal cornerRadius = 4;
  friend bool operator==(const ShadowLook&, const ShadowLook&) = default;
};

// Gives `target` a soft drop shadow without a graphics effect: a widget of its own just under the
// target (a sibling, stacked below it, following its geometry and visibility) paints the shadow
// from a nine-patch image made once per look. A repaint inside the target (a caret, a keystroke,
// a spinner frame) costs the target's own painting and no more; an effect over it would render
// the whole target and its children offscreen and blur them on every change.
// The shadow goes with the target. Returns the widget that paints it.
QWidget* attachDropShadow(QWidget* target, const ShadowLook& look);

// The nine-patch of a look: a blurred rounded rectangle whose middle row and column stretch.
// Exposed for tests and for widgets that paint their own shadow.
QImage dropShadowPatch(const ShadowLook& look);
// How far the shadow reaches beyond each edge of the surface (left, top, right, bottom).
QMargins dropShadowReach(const ShadowLook& look);
// Paints the shadow of a surface occupying `surface` (leaving the surface's interior untouched).
void paintDropShadow(QPainter& painter, const QRect& surface, const ShadowLook& look);

}  // namespace platform
