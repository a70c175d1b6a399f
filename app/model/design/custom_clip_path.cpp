/*
 * Builds a closed outline with a wavy lower edge, scaled to the given size.
 */
#include "model/design/custom_clip_path.h"

QPainterPath CustomClipPath(const QSizeF& size) {
  const qreal w = size.width();
  const qreal h = size.height();
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(0, 0.75 * h);
  // The control point only pulls the curve: at height 100 it rises to 62.5, not 50.
  path.quadTo(0.25 * w, 0.5 * h, 0.5 * w, 0.75 * h);
  path.quadTo(0.75 * w, h, w, 0.75 * h);
  path.lineTo(w, 0);
  path.closeSubpath();
  return path;
}
