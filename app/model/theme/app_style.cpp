/*
 * Draws and measures framed fields, check boxes, cards and the dark theme's scroll bars, and
 * passes every other request to SharedPaletteStyle. The colours and paddings are computed by
 * lookFor() and then stay fixed in m_look, so a change of theme takes a new style object. Painting
 * and geometry have to agree: outlineOf() gives its width to both drawField() and the text
 * rectangle of a line edit, and drawDarkScrollBar() paints the handle where subControlRect() puts
 * it. Change such a pair together.
 */
#include "model/theme/app_style.h"

#include "model/theme/app_colors.h"

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOption>
#include <QTextEdit>

namespace {
constexpr int kFieldRadius = 10;
constexpr int kFieldPaddingY = 5;
constexpr int kFocusedOutline = 3;
constexpr int kCheckSize = 16;
constexpr int kCheckRadius = 3;
constexpr int kCardRadius = 4;
constexpr int kDarkBarExtent = 12;
constexpr int kDarkHandleMargin = 2;
// The handle's least length, its margins included.
constexpr int kDarkHandleMin = 28 + 2 * kDarkHandleMargin;
constexpr int kDarkHandleRadius = 4;
const QColor kDarkTrack(0x1e, 0x1e, 0x1e);
const QColor kDarkHandle(0x6b, 0x6b, 0x6b);
const QColor kDarkHandleActive(0x8c, 0x8c, 0x8c);

bool isTextEdit(const QWidget* widget) {
  return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A line edit with a frame of its own: the one inside a combo or spin box is drawn by its box.
bool isFramedLineEdit(const QStyleOption* option, const QWidget* widget) {
  // The cast gives null for a null option or one of another type, so sizeFromContents() can call
  // this without checking its option first. A line edit with its frame turned off reports a line
  // width of 0 and is left to the base style.
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  return frame && frame->lineWidth > 0 && qobject_cast<const QLineEdit*>(widget);
}

// Matches the class by its name as text, for "Card" and classes derived from it, so this file
// needs no header of the card. Renaming that class would silently lose the rounded surface.
bool isCard(const QWidget* widget) { return widget && widget->inherits("Card"); }
}  // namespace

AppStyle::Look AppStyle::lookFor(bool dark) {
  Look look;
  look.dark = dark;
  look.fieldFill = QColor::fromRgba(dark ? AppColors::kFieldFillDark : AppColors::kFieldFillLight);
  look.accent = AppColors::accent();
  look.errorBorder = QColor::fromRgba(AppColors::kErrorBorder);
  look.surface = dark ? AppColors::darkSurface() : QColor(Qt::white);
  look.checkBorder = dark ? QColor(0xbd, 0xbd, 0xbd) : QColor(0x61, 0x61, 0x61);
  look.fieldPaddingX = dark ? 20 : 12;
  return look;
}

AppStyle::AppStyle(const Look& look) : m_look(look), m_tick(QStringLiteral(":/assets/img/check.svg")) {}

void AppStyle::polish(QWidget* widget) {
  SharedPaletteStyle::polish(widget);
  // A scroll area shows what is behind it: its viewport and the widget it scrolls fill nothing.
  if (auto* area = qobject_cast<QScrollArea*>(widget)) {
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* inner = area->widget()) inner->setAutoFillBackground(false);
  } else if (QWidget* viewport = widget->parentWidget()) {
    // QScrollArea::setWidget() turns the fill of its widget on, and that widget may be polished
    // after its area. This branch catches that case by going up from the widget to the viewport
    // and on to the area; the comparison leaves other children of the viewport alone.
    auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
    if (area && area->widget() == widget) widget->setAutoFillBackground(false);
  }
}

AppStyle::Outline AppStyle::outlineOf(const QStyleOption& option, const QWidget* widget) const {
  // Disabled wins over a failed check, which wins over the focus.
  if (!(option.state & State_Enabled)) return {1, option.palette.color(QPalette::Mid)};
  // A widget without the property yields an invalid variant, which reads as false. The property is
  // read anew at each paint, so a change of it shows once the widget is repainted.
  if (widget && widget->property("validationError").toBool()) return {1, m_look.errorBorder};
  if (option.state & State_HasFocus) return {kFocusedOutline, m_look.accent};
  return {1, m_look.accent};
}

void AppStyle::drawField(const QStyleOption& option, QPainter* painter, const QWidget* widget) const {
  const Outline outline = outlineOf(option, widget);
  // Validity is tested rather than the value, so that a "fieldRadius" of 0 gives square corners
  // instead of the default radius.
  const QVariant own = widget ? widget->property("fieldRadius") : QVariant();
  const qreal radius = own.isValid() ? own.toReal() : kFieldRadius;
  // The pen is centred on the path, so the path moves in by half the line to keep the outline
  // inside the widget. A focused field has width 3: the path is inset by 1.5 and its radius drops
  // from 10 to 8.5, which leaves the outer edge at radius 10.
  const qreal half = outline.width / 2.0;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(outline.color, outline.width));
  painter->setBrush(m_look.fieldFill);
  painter->drawRoundedRect(QRectF(option.rect).adjusted(half, half, -half, -half),
                           qMax<qreal>(0, radius - half), qMax<qreal>(0, radius - half));
  painter->restore();
}

void AppStyle::drawCheckBox(const QStyleOption& option, QPainter* painter) const {
  const bool ticked = option.state & State_On;
  QColor border = ticked ? QColor(Qt::black) : m_look.checkBorder;
  // Comes after the choice by tick, so a disabled box has the grey outline whether it is ticked or
  // not.
  if (!(option.state & State_Enabled)) border = option.palette.color(QPalette::Mid);
  // Half a pixel in puts the 1 pixel line on whole pixels, which keeps the straight edges sharp. A
  // box of 16 gets a path of 15, and the tick below gets the 14 pixels inside the outline.
  const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(border, 1));
  painter->setBrush(ticked ? m_look.accent : m_look.fieldFill);
  painter->drawRoundedRect(box, kCheckRadius - 0.5, kCheckRadius - 0.5);
  if (ticked) m_tick.paint(painter, option.rect.adjusted(1, 1, -1, -1));
  painter->restore();
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (option) {
    // Each case handled here returns without calling the base, which would otherwise paint its own
    // frame or indicator over the result. A null option goes straight to the base.
    if (element == PE_PanelLineEdit && isFramedLineEdit(option, widget)) {
      drawField(*option, painter, widget);
      return;
    }
    if (element == PE_Frame && isTextEdit(widget)) {
      drawField(*option, painter, widget);
      return;
    }
    if (element == PE_IndicatorCheckBox && qobject_cast<const QCheckBox*>(widget)) {
      drawCheckBox(*option, painter);
      return;
    }
    // Qt asks for PE_Widget only when a widget's own painting does so or its WA_StyledBackground
    // attribute is set; without either, a card gets no surface from here.
    if (element == PE_Widget && isCard(widget)) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(Qt::NoPen);
      painter->setBrush(m_look.surface);
      painter->drawRoundedRect(QRectF(option->rect), kCardRadius, kCardRadius);
      painter->restore();
      return;
    }
  }
  SharedPaletteStyle::drawPrimitive(element, option, painter, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      // The same test as in drawPrimitive(): indicators of other widgets, such as item views, are
      // drawn by the base and so keep the base's size.
      if (qobject_cast<const QCheckBox*>(widget)) return kCheckSize;
      break;
    case PM_ScrollBarExtent:
      if (m_look.dark) return kDarkBarExtent;
      break;
    case PM_ScrollBarSliderMin:
      if (m_look.dark) return kDarkHandleMin;
      break;
    default:
      break;
  }
  return SharedPaletteStyle::pixelMetric(metric, option, widget);
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  if (option) {
    // The text inside the outline and the padding; the outline a focused field is drawn with
    // takes from the padding.
    if (element == SE_LineEditContents && isFramedLineEdit(option, widget)) {
      // With a padding of 12 the text starts 13 pixels from the side, and 15 while focused,
      // because the outline grows from 1 to 3.
      const int edge = outlineOf(*option, widget).width;
      return option->rect.adjusted(edge + m_look.fieldPaddingX, edge + kFieldPaddingY,
                                   -(edge + m_look.fieldPaddingX), -(edge + kFieldPaddingY));
    }
    // The inset counts an outline of 1 whatever the focus, so the text is not laid out again when
    // the focus changes. The focused outline of 3 still fits, as the margin is at least 6 pixels
    // on each side.
    if (element == SE_ShapedFrameContents && isTextEdit(widget))
      return option->rect.adjusted(1 + m_look.fieldPaddingX, 1 + kFieldPaddingY, -(1 + m_look.fieldPaddingX),
                                   -(1 + kFieldPaddingY));
  }
  return SharedPaletteStyle::subElementRect(element, option, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  // Sized for the 1 pixel outline, so focus does not alter the size hint and move the layout. With
  // a padding of 12 this adds 26 to the width and 12 to the height.
  if (type == CT_LineEdit && isFramedLineEdit(option, widget))
    return size + QSize(2 * (1 + m_look.fieldPaddingX), 2 * (1 + kFieldPaddingY));
  // The box beside the text, as high as the taller of the two.
  if (type == CT_CheckBox && qobject_cast<const QCheckBox*>(widget))
    return {size.width() + kCheckSize + pixelMetric(PM_CheckBoxLabelSpacing, option, widget),
            qMax(size.height(), kCheckSize)};
  return SharedPaletteStyle::sizeFromContents(type, option, size, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl subControl, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !m_look.dark || !bar)
    return SharedPaletteStyle::subControlRect(control, option, subControl, widget);
  // The whole bar is its groove: no arrow buttons.
  const QRect groove = bar->rect;
  const bool horizontal = bar->orientation == Qt::Horizontal;
  const int length = horizontal ? groove.width() : groove.height();
  // Widened to 64 bits because the difference of two int limits, and the product of page step and
  // length below, can exceed an int.
  const qint64 range = qint64(bar->maximum) - bar->minimum;
  // The handle takes the share of the bar that one page has of the whole content. With length 200,
  // range 300 and page step 100 it is 100 * 200 / 400 = 50; with nothing to scroll it fills the
  // bar.
  int handle = range > 0 ? int(qint64(bar->pageStep) * length / (range + bar->pageStep)) : length;
  // Long content would shrink the handle to almost nothing, so it is held at 32 or more. On a bar
  // shorter than that the lower bound becomes the bar's own length, which keeps the bounds in
  // order.
  handle = qBound(qMin(kDarkHandleMin, length), handle, length);
  // The handle travels over what it leaves free. In the example that is 150 pixels, so a position
  // halfway through the range starts it at 75.
  const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                            bar->upsideDown);
  // Turns a stretch along the bar into a rectangle across its full thickness. A horizontal bar is
  // mirrored for right-to-left layouts; a vertical one is not.
  const auto along = [&](int from, int extent) {
    const QRect r = horizontal ? QRect(groove.x() + from, groove.y(), extent, groove.height())
                               : QRect(groove.x(), groove.y() + from, groove.width(), extent);
    return horizontal ? visualRect(bar->direction, groove, r) : r;
  };
  switch (subControl) {
    case SC_ScrollBarGroove:
      return groove;
    case SC_ScrollBarSlider:
      return along(start, handle);
    // The two page areas and the handle cover the groove without gaps or overlap: 0 to 75, 75 to
    // 125 and 125 to 200 in the example.
    case SC_ScrollBarSubPage:
      return along(0, start);
    case SC_ScrollBarAddPage:
      return along(start + handle, length - start - handle);
    default:
      return {};
  }
}

void AppStyle::drawDarkScrollBar(const QStyleOptionComplex& option, QPainter* painter,
                                 const QWidget* widget) const {
  painter->fillRect(option.rect, kDarkTrack);
  const QRect handle = subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget);
  if (handle.isEmpty()) return;
  // The state describes the whole bar, so the active part is tested too: hovering over the groove
  // does not light the handle.
  const bool active =
      (option.activeSubControls & SC_ScrollBarSlider) && (option.state & (State_MouseOver | State_Sunken));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(active ? kDarkHandleActive : kDarkHandle);
  // The margin is taken off only here, so the area that belongs to the handle stays as wide as the
  // bar. A bar of 12 shows a handle 8 wide, which the radius of 4 gives fully round ends.
  painter->drawRoundedRect(
      QRectF(handle).adjusted(kDarkHandleMargin, kDarkHandleMargin, -kDarkHandleMargin, -kDarkHandleMargin),
      kDarkHandleRadius, kDarkHandleRadius);
  painter->restore();
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
  // Returning here also bypasses the base's cached groove picture, which the light theme's scroll
  // bars still use.
  if (control == CC_ScrollBar && m_look.dark && option) {
    drawDarkScrollBar(*option, painter, widget);
    return;
  }
  SharedPaletteStyle::drawComplexControl(control, option, painter, widget);
}
