#include "platform/widgets/drop_shadow.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>
#include <vector>

namespace platform {

namespace {
int blurExtent(const ShadowLook& look) { return int(std::ceil(look.blurRadius)); }
int cornerExtent(const ShadowLook& look) { return int(std::ceil(look.cornerRadius)); }

// Three box blurs of the alpha channel approach a Gaussian of the look's radius.
void blurAlpha(QImage& image, int radius) {
  if (radius <= 0) return;
  const int w = image.width();
  const int h = image.height();
  std::vector<int> alpha(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(line[x]);
  }
  const int box = qMax(1, radius / 3);  // three passes reach the radius
  std::vector<int> temp(alpha.size());
  auto pass = [&](std::vector<int>& from, std::vector<int>& to, bool horizontal) {
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> int& { return horizontal ? from[size_t(l) * w + i] : from[size_t(i) * w + l]; };
      auto out = [&](int i) -> int& { return horizontal ? to[size_t(l) * w + i] : to[size_t(i) * w + l]; };
      int sum = 0;
      for (int i = -box; i <= box; ++i) sum += (i >= 0 && i < length) ? at(i) : 0;
      for (int i = 0; i < length; ++i) {
        out(i) = sum / (2 * box + 1);
        const int leaving = i - box;
        const int entering = i + box + 1;
        if (leaving >= 0) sum -= at(leaving);
        if (entering < length) sum += at(entering);
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    pass(alpha, temp, true);
    pass(temp, alpha, false);
  }
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
  }
}

struct LookKey {
  ShadowLook look;
  friend bool operator==(const LookKey&, const LookKey&) = default;
};
size_t qHash(const LookKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.look.blurRadius, key.look.offset.x(), key.look.offset.y(),
                    key.look.color.rgba(), key.look.cornerRadius);
}

// The widget under the target that paints its shadow.
class ShadowUnderlay : public QWidget {
 public:
  ShadowUnderlay(QWidget* target, const ShadowLook& look) : m_target(target), m_look(look) {
    setObjectName(QStringLiteral("dropShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_target) return false;
    switch (event->type()) {
      case QEvent::ParentChange:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
        follow();
        break;
      default:
        break;
    }
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    if (!m_target) return;
    QPainter painter(this);
    const QMargins reach = dropShadowReach(m_look);
    paintDropShadow(painter, rect().marginsRemoved(reach), m_look);
  }

 private:
  void follow() {
    if (!m_target) return;
    QWidget* parent = m_target->parentWidget();
    if (parent != parentWidget()) {
      setParent(parent);  // hides this widget
    }
    if (!parent) return;
    setGeometry(m_target->geometry().marginsAdded(dropShadowReach(m_look)));
    // Shown with the target (only when it is itself shown, not merely not hidden).
    setVisible(!m_target->isHidden());
    stackUnder(m_target);
  }

  QPointer<QWidget> m_target;
  ShadowLook m_look;
};
}  // namespace

QMargins dropShadowReach(const ShadowLook& look) {
  const int blur = blurExtent(look);
  const int dx = int(std::ceil(std::abs(look.offset.x())));
  const int dy = int(std::ceil(std::abs(look.offset.y())));
  return {blur + (look.offset.x() < 0 ? dx : 0), blur + (look.offset.y() < 0 ? dy : 0),
          blur + (look.offset.x() > 0 ? dx : 0), blur + (look.offset.y() > 0 ? dy : 0)};
}

QImage dropShadowPatch(const ShadowLook& look) {
  static QHash<LookKey, QImage> cache;  // the UI thread's: a handful of looks
  const LookKey key{look};
  const auto found = cache.constFind(key);
  if (found != cache.cend()) return *found;
  const int blur = blurExtent(look);
  const int corner = cornerExtent(look);
  // The surface sits `blur` inside the patch's edge, with one stretching row and column in its
  // middle; the blur reaches `blur` out of it and `blur` into it.
  const int fixed = 2 * blur + corner;
  const int edge = 2 * fixed + 1;
  QImage image(edge, edge, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(blur, blur, edge - 2 * blur, edge - 2 * blur), look.cornerRadius,
                        look.cornerRadius);
    painter.fillPath(path, Qt::black);
  }
  blurAlpha(image, blur);
  // Colour it: the look's colour at its alpha times the blur's.
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(line[x]) * look.color.alpha() / 255;
      line[x] = qRgba(look.color.red(), look.color.green(), look.color.blue(), a);
    }
  }
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  cache.insert(key, image);
  return image;
}

void paintDropShadow(QPainter& painter, const QRect& surface, const ShadowLook& look) {
  const QImage patch = dropShadowPatch(look);
  const int blur = blurExtent(look);
  const int corner = cornerExtent(look);
  const int fixed = 2 * blur + corner;  // as the patch was made
  const QPoint shift(qRound(look.offset.x()), qRound(look.offset.y()));
  // The shadow's rectangle: the surface moved by the offset, grown by the blur.
  const QRect target = surface.translated(shift).adjusted(-blur, -blur, blur, blur);
  if (target.width() < 2 * fixed || target.height() < 2 * fixed) {
    painter.drawImage(target, patch);
    return;
  }
  const int pw = patch.width();
  const int ph = patch.height();
  const int tw = target.width();
  const int th = target.height();
  const int mid = pw - 2 * fixed;  // 1 pixel: the stretching row and column
  auto piece = [&](int tx, int ty, int w, int h, int sx, int sy, int sw, int sh) {
    painter.drawImage(QRect(target.x() + tx, target.y() + ty, w, h), patch, QRect(sx, sy, sw, sh));
  };
  // Corners.
  piece(0, 0, fixed, fixed, 0, 0, fixed, fixed);
  piece(tw - fixed, 0, fixed, fixed, pw - fixed, 0, fixed, fixed);
  piece(0, th - fixed, fixed, fixed, 0, ph - fixed, fixed, fixed);
  piece(tw - fixed, th - fixed, fixed, fixed, pw - fixed, ph - fixed, fixed, fixed);
  // Edges, stretched.
  piece(fixed, 0, tw - 2 * fixed, fixed, fixed, 0, mid, fixed);
  piece(fixed, th - fixed, tw - 2 * fixed, fixed, fixed, ph - fixed, mid, fixed);
  piece(0, fixed, fixed, th - 2 * fixed, 0, fixed, fixed, mid);
  piece(tw - fixed, fixed, fixed, th - 2 * fixed, pw - fixed, fixed, fixed, mid);
  // The middle lies under the surface, except for the strip the offset uncovers; filled with the
  // middle's colour, clipped away from the surface.
  painter.save();
  QRegion middle(target.adjusted(fixed, fixed, -fixed, -fixed));
  middle -= QRegion(surface);
  painter.setClipRegion(middle);
  painter.fillRect(target.adjusted(fixed, fixed, -fixed, -fixed),
                   QColor::fromRgba(patch.pixel(pw / 2, ph / 2)));
  painter.restore();
}

QWidget* attachDropShadow(QWidget* target, const ShadowLook& look) {
  auto* underlay = new ShadowUnderlay(target, look);
  QObject::connect(target, &QObject::destroyed, underlay, &QObject::deleteLater);
  return underlay;
}

}  // namespace platform
