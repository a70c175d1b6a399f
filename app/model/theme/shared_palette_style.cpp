#include "model/theme/shared_palette_style.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Past this many sets of colours (none of the application's screens comes near), a palette is
// drawn with as it is: the pixmap cache's own limit still holds.
constexpr qsizetype kMostPalettes = 64;
constexpr qsizetype kMostKnown = 1024;
}  // namespace

// Puts the shared palette into the option for one call of the base style, and the option's own back
// after it. The option is the caller's: every caller (the widgets, the style sheet's style, Fusion
// itself) hands the style a pointer to an option it built for the call, so changing it for that
// call and restoring it is sound; a copy would have to know every option type and version.
class SharedPaletteStyle::Swap {
 public:
  Swap(const SharedPaletteStyle& style, const QStyleOption* option)
      : m_option(const_cast<QStyleOption*>(option)) {
    if (!m_option) return;
    m_own = m_option->palette;
    m_option->palette = style.shared(m_own);
  }
  ~Swap() {
    if (m_option) m_option->palette = m_own;
  }
  Swap(const Swap&) = delete;
  Swap& operator=(const Swap&) = delete;

 private:
  QStyleOption* m_option;
  QPalette m_own;
};

SharedPaletteStyle::SharedPaletteStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QPalette SharedPaletteStyle::shared(const QPalette& palette) const {
  const qint64 identity = palette.cacheKey();
  qsizetype index = m_known.value(identity, -1);
  if (index < 0) {
    index = m_palettes.indexOf(palette);  // QPalette's == compares the colours of every group
    if (index < 0) {
      if (m_palettes.size() >= kMostPalettes) return palette;
      index = m_palettes.size();
      m_palettes.append(palette);
    }
    if (m_known.size() >= kMostKnown) m_known.clear();
    m_known.insert(identity, index);
  }
  QPalette drawn = m_palettes.at(index);
  drawn.setCurrentColorGroup(palette.currentColorGroup());
  return drawn;
}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
  // The focus ring shows which control has the focus, once, shaped to it and for the keyboard
  // only; the style's own frame would draw a second one inside it, after clicks too. Item views
  // keep theirs: it marks their current row.
  if (element == PE_FrameFocusRect && !marksCurrentItem(widget)) return;
  const Swap swap(*this, option);
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool SharedPaletteStyle::marksCurrentItem(const QWidget* widget) {
  for (const QWidget* at = widget; at; at = at->parentWidget()) {
    if (qobject_cast<const QAbstractItemView*>(at)) return true;
    if (at->isWindow()) break;
  }
  return false;
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  const Swap swap(*this, option);
  QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
  const Swap swap(*this, option);
  if (control == CC_ScrollBar) {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
      drawScrollBar(*bar, painter, widget);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void SharedPaletteStyle::drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter,
                                       const QWidget* widget) const {
  // Fusion fills the groove of a scroll bar with a gradient the whole length of the bar, span by
  // span, which the raster engine hands to its threads for a bar of a hundred pixels or more: a
  // list's two bars took a fifth of the paint of a page step. The groove does not move with the
  // slider, so it is drawn once into a picture for its size and state and copied after that; the
  // rest (the slider, the arrows over its ends) is drawn over it as Fusion draws it after the groove.
  //
  // A picture with transparent pixels is blended onto the window, and that blend goes to the
  // threads as the gradient did (starting them cost a tenth of a list's turns of scrolling). The
  // groove covers its bar: kept in the format of a window without transparency, it is copied row
  // by row instead.
  if (!(bar.subControls & SC_ScrollBarGroove)) {
    QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, painter, widget);
    return;
  }
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QPaintEngine* engine = painter->paintEngine();
  const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
  const QImage::Format format = target && target->devType() == QInternal::Image
                                    ? static_cast<const QImage*>(target)->format()
                                    : QImage::Format_Invalid;
  const QString key = QStringLiteral("velmora-scrollbar-groove-%1x%2-%3-%4-%5-%6-%7-%8")
                          .arg(bar.rect.width())
                          .arg(bar.rect.height())
                          .arg(int(bar.orientation))
                          .arg(uint(bar.state))
                          .arg(uint(bar.activeSubControls))
                          .arg(bar.palette.cacheKey())
                          .arg(QString::number(ratio))
                          .arg(int(format));
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    QImage groove((QSizeF(bar.rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    groove.setDevicePixelRatio(ratio);
    groove.fill(Qt::transparent);
    QStyleOptionSlider only = bar;
    only.rect = QRect(QPoint(0, 0), bar.rect.size());
    only.subControls = SC_ScrollBarGroove;
    QPainter into(&groove);
    QProxyStyle::drawComplexControl(CC_ScrollBar, &only, &into, widget);
    into.end();
    // Without an alpha channel in the window's format, a picture of the same format is copied.
    const bool opaqueWindow = format != QImage::Format_Invalid &&
                              QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::IgnoresAlpha;
    if (opaqueWindow && isOpaque(groove)) groove.convertTo(format);
    picture = QPixmap::fromImage(std::move(groove), Qt::NoFormatConversion);
    QPixmapCache::insert(key, picture);
  }
  painter->drawPixmap(bar.rect.topLeft(), picture);
  QStyleOptionSlider rest = bar;
  rest.subControls &= ~QStyle::SubControls(SC_ScrollBarGroove);
  if (rest.subControls) QProxyStyle::drawComplexControl(CC_ScrollBar, &rest, painter, widget);
}

bool SharedPaletteStyle::isOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}
