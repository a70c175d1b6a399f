#include "platform/images/picture_layout.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace platform {

QImage layPicture(const QImage& picture, const PictureLayout& layout) {
  const QSize pixels = layout.pixels;
  if (picture.isNull() || pixels.isEmpty()) return {};

  const QRectF box(QPointF(0, 0), QSizeF(pixels));
  QRectF source(QPointF(0, 0), QSizeF(picture.size()));
  QRectF target = box;
  switch (layout.fit) {
    case ImageFit::Fill:
      break;
    case ImageFit::Cover: {
      // The largest part of the picture with the box's proportions, from its middle.
      const QSizeF part = box.size().scaled(source.size(), Qt::KeepAspectRatio);
      source =
          QRectF(QPointF((source.width() - part.width()) / 2, (source.height() - part.height()) / 2), part);
      break;
    }
    case ImageFit::Contain: {
      const QSizeF inside = source.size().scaled(box.size(), Qt::KeepAspectRatio);
      target =
          QRectF(QPointF((box.width() - inside.width()) / 2, (box.height() - inside.height()) / 2), inside);
      break;
    }
  }
  // Scaled beforehand: QImage::scaled averages when shrinking, where drawImage would only sample.
  const QRect whole = source.toAlignedRect();
  const QSize size(std::max(1, int(std::lround(target.width()))),
                   std::max(1, int(std::lround(target.height()))));
  const QImage part = whole == picture.rect() ? picture : picture.copy(whole);
  const QImage scaled =
      part.size() == size ? part : part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
  // Only what the picture leaves uncovered needs clearing: a box it fills is painted over whole.
  const QPoint at(int(std::round(target.left())), int(std::round(target.top())));
  if (at != QPoint(0, 0) || scaled.size() != pixels || scaled.hasAlphaChannel() || layout.oval)
    canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  if (!scaled.hasAlphaChannel() && !layout.oval) painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, scaled);
  if (layout.oval) {
    // An antialiased mask kept by DestinationIn: everything outside the oval becomes transparent.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.setBrush(Qt::black);
    maskPainter.drawEllipse(box);
    maskPainter.end();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
  }
  painter.end();
  canvas.setDevicePixelRatio(layout.ratio);
  return canvas;
}

}  // namespace platform
