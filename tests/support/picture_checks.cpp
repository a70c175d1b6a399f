/*
 * Judges what is really painted by reading pixels. readability() ties the parts together: it grabs
 * the window, takes the most frequent colour in the text's rectangle as the background and the
 * colour contrasting most with it as the ink, and returns their contrast. The pixel scans clip
 * their area to the picture first, so a rectangle may reach past its edge.
 */
#include "picture_checks.h"

#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {
// Undoes the sRGB gamma of one channel, giving linear light from 0 to 1. Values up to 10 take the
// straight part: 10 / 255 is 0.0392, 11 / 255 already 0.0431.
double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
  return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}
}  // namespace

// The arguments may come in either order. The 0.05 keeps black from dividing by zero: black on
// white gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor commonColor(const QImage& picture, const QRect& area) {
  QHash<QRgb, int> counts;
  const QRect inside = area.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000u];
  // Stays 0 when the area lies wholly outside the picture, which returns black.
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  }
  return QColor::fromRgb(best);
}

QColor inkColor(const QImage& picture, const QRect& area, const QColor& background) {
  const QRect inside = area.intersected(picture.rect());
  QColor ink = background;
  // A colour has to beat 1, so an empty or evenly painted area returns the background itself and
  // readability() gives 1.
  double most = 1.0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor color = QColor::fromRgb(picture.pixel(x, y) | 0xFF000000u);
      const double c = contrast(color, background);
      if (c > most) {
        most = c;
        ink = color;
      }
    }
  }
  return ink;
}

double readability(QWidget* text) {
  if (!text) return 0;
  QWidget* window = text->window();
  const qreal ratio = window->devicePixelRatioF();
  const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect logical(text->mapTo(window, QPoint(0, 0)), text->size());
  // The grab is in device pixels, widget geometry in logical ones: at a ratio of 1.5, x = 10
  // becomes 15.
  const QRect area(qRound(logical.x() * ratio), qRound(logical.y() * ratio), qRound(logical.width() * ratio),
                   qRound(logical.height() * ratio));
  const QColor background = commonColor(picture, area);
  return contrast(inkColor(picture, area, background), background);
}

int textRoom(QLineEdit* line) {
  QStyleOptionFrame frame;
  frame.initFrom(line);
  // initFrom() leaves the line width alone, and the style reads it to inset the contents.
  frame.lineWidth =
      line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, line) : 0;
  const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &frame, line);
  const QMargins margins = line->textMargins();
  return contents.width() - margins.left() - margins.right() - 4;
}

bool holdsColor(const QImage& picture, const QRect& area, const QColor& color, int tolerance) {
  const QRect inside = area.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb rgba = picture.pixel(x, y);
      if (qAlpha(rgba) < 128) continue;  // what a picture leaves transparent is not its colour
      const QColor pixel = QColor::fromRgb(rgba);
      if (std::abs(pixel.red() - color.red()) <= tolerance &&
          std::abs(pixel.green() - color.green()) <= tolerance &&
          std::abs(pixel.blue() - color.blue()) <= tolerance)
        return true;
    }
  }
  return false;
}

}  // namespace testing_support
