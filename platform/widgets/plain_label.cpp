#include "platform/widgets/plain_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace platform {

namespace {

// QPainter::drawText lays a line that does not wrap in a width no text reaches.
constexpr qreal kUnboundedWidth = 0x01000000;

Qt::LayoutDirection directionOf(const QString& text) {
  // QLabel reads the direction of plain text from the text, not from the widget.
  return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// The indent QLabel keeps on the aligned side. It measures it one way to draw and another to size
// a label with a frame and no indent of its own; both are kept as QLabel has them.
int indentOf(const QLabel& label, bool forSize) {
  int indent = label.indent();
  if (indent < 0 && label.frameWidth()) {
    const int x = label.fontMetrics().horizontalAdvance(QLatin1Char('x'));
    indent = forSize ? x - 2 * label.margin() : x / 2 - label.margin();
  }
  return indent;
}

// What QLabel adds around its text when it measures it: its margin on each side, and its indent
// on the sides the (visual) alignment puts the text against.
QSize sizeExtra(const QLabel& label, int align) {
  int hextra = 2 * label.margin();
  int vextra = hextra;
  const int indent = indentOf(label, true);
  if (indent > 0) {
    if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += indent;
    if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += indent;
  }
  return {hextra, vextra};
}

// The line's trailing spaces: a right-aligned line of right-to-left text is placed as though they
// were at its start, as QPainter::drawText places it.
qreal trailingSpaceWidth(const QTextLayout& layout, const QTextLine& line) {
  const QString& text = layout.text();
  const int start = line.textStart();
  int end = start + line.textLength();
  int spaces = 0;
  while (end - 1 - spaces >= start) {
    const QChar c = text.at(end - 1 - spaces);
    if (!c.isSpace() || c == QChar::LineSeparator) break;
    ++spaces;
  }
  if (spaces == 0) return 0;
  return QFontMetricsF(layout.font()).horizontalAdvance(QString(spaces, QLatin1Char(' ')));
}

// How much wider than its widest line a width must be for the text to break there into the same
// lines as with no bound: a line is full once its glyphs and the overhang of the last one pass the
// width. No glyph reaches past its advance by the font's size (the font's own least bearing covers
// its own glyphs alone, not those of the fonts that fill in for it, Arabic among them).
qreal fitSlack(const QFont& font) {
  return std::max<qreal>(QFontInfo(font).pixelSize(), -QFontMetricsF(font).minRightBearing());
}

// How high the text of `layout` is laid out in the lines it ends itself, from its layout in
// lines of any width: each of its own lines is as high as the highest ascent and the deepest
// descent of the lines it was broken into (between them they hold every glyph of it), stacked as
// PlainLabel::layOut stacks lines.
qreal heightUnbroken(const QTextLayout& layout) {
  const QString& text = layout.text();
  const qreal leading = QFontMetricsF(layout.font()).leading();
  qreal height = -leading;
  qreal ascent = -1;
  qreal descent = 0;
  const auto close = [&] {
    if (ascent < 0) return;
    height = std::ceil(height + leading) + ascent + descent;
  };
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const int start = line.textStart();
    const bool ownLine = start == 0 || text.at(start - 1) == QChar::LineSeparator ||
                         text.at(start - 1) == QChar::ParagraphSeparator;
    if (ownLine) {
      close();
      ascent = line.ascent();
      descent = line.descent();
    } else {
      ascent = std::max(ascent, line.ascent());
      descent = std::max(descent, line.descent());
    }
  }
  close();
  return std::max<qreal>(height, 0);
}

}  // namespace

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setText(text);
}

PlainLabel::~PlainLabel() = default;

bool PlainLabel::drawsItself() const {
  if (textFormat() != Qt::PlainText || buddy() != nullptr) return false;
  if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) return false;
  if (alignment() & Qt::AlignJustify) return false;
  const QFont& f = font();
  if (f.underline() || f.overline() || f.strikeOut()) return false;
  if (!isEnabled() && style()->styleHint(QStyle::SH_DitherDisabledText, nullptr, this)) return false;
  // Tabs are expanded to the label's tab stops, and U+009C separates variants of a text that
  // drawText chooses among: both are QLabel's to draw.
  const QString& shown = text();
  return !shown.contains(QLatin1Char('\t')) && !shown.contains(QChar(0x9c));
}

PlainLabel::Laid PlainLabel::layOut(const QString& shown, const QFont& font, QPaintDevice* device,
                                    qreal lineWidth) {
  // As drawText reads plain text: a line feed starts a new line, a carriage return is a space.
  QString laid = shown;
  for (QChar& c : laid) {
    if (c == QLatin1Char('\r'))
      c = QLatin1Char(' ');
    else if (c == QLatin1Char('\n'))
      c = QChar::LineSeparator;
  }
  Laid result;
  result.width = lineWidth;
  const int hardLines = int(laid.count(QChar::LineSeparator) + laid.count(QChar::ParagraphSeparator)) + 1;
  result.layout = std::make_unique<QTextLayout>(laid, font, device);
  QTextLayout& layout = *result.layout;
  QTextOption option;
  option.setTextDirection(directionOf(shown));
  option.setAlignment(Qt::AlignLeft);  // each line is placed by the paint, as drawText places it
  layout.setTextOption(option);
  layout.setCacheEnabled(true);

  // Lines on whole pixels, one leading apart, as drawText stacks them.
  const qreal leading = QFontMetricsF(layout.font()).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
    result.natural = std::max(result.natural, line.naturalTextWidth());
  }
  layout.endLayout();
  result.height = height;
  result.fits = result.natural + fitSlack(font);
  result.unbroken = layout.lineCount() == hardLines;
  return result;
}

void PlainLabel::forgetOtherText(const QString& shown, const QFont& f) const {
  if (shown == m_laidText && f == m_laidFont) return;
  m_whole = {};
  m_broken = {};
  m_laidText = shown;
  m_laidFont = f;
}

const PlainLabel::Laid& PlainLabel::layoutAt(qreal lineWidth) const {
  const QString shown = text();
  const QFont& f = font();
  forgetOtherText(shown, f);
  // Laid out in the lines the text itself ends (without a bound, for the size hints, or at a
  // width its lines fitted in), it breaks into the same lines at any width they fit in.
  if (m_whole.layout && lineWidth >= std::min(m_whole.width, m_whole.fits)) return m_whole;
  if (m_broken.layout && lineWidth == m_broken.width) return m_broken;
  Laid laid = layOut(shown, f, const_cast<PlainLabel*>(this), lineWidth);
  ++m_layoutsMade;
  // Each kind kept apart: a layout measures the label at its size hint's width as well as at the
  // width it gives it, and the one would otherwise lay the text out again for the other.
  Laid& kept = laid.unbroken ? m_whole : m_broken;
  kept = std::move(laid);
  return kept;
}

const QTextLayout& PlainLabel::unwrappedLayout() const { return *layoutAt(kUnboundedWidth).layout; }

int PlainLabel::heightForWidth(int width) const {
  if (text().isEmpty() || !drawsItself()) return QLabel::heightForWidth(width);
  // What QLabel measures, on the layout the paint will draw.
  if (minimumWidth() > 0) width = qMax(width, minimumWidth());
  const QMargins margins = contentsMargins();
  const QSize extra = sizeExtra(*this, QStyle::visualAlignment(directionOf(text()), alignment()));
  const int room = width - extra.width() - margins.left() - margins.right();
  const int textHeight = int(std::ceil(layoutAt(wordWrap() ? qMax<qreal>(0, room) : kUnboundedWidth).height));
  return qMax(textHeight + extra.height() + margins.top() + margins.bottom(), minimumHeight());
}

PlainLabel::HintKey PlainLabel::hintKey() const {
  return {wordWrap(),   alignment(),       margin(),      indent(),
          frameWidth(), contentsMargins(), minimumSize(), maximumWidth()};
}

// QLabel's measures, step by step, with each of the texts it lays out at a width taken from the
// text laid out without a bound where that width holds its widest line (the text then breaks
// there as it does without one).
bool PlainLabel::measureHints() const {
  const QString shown = text();
  // A minimum width changes every width QLabel measures at: left to QLabel.
  if (shown.isEmpty() || !drawsItself() || minimumWidth() > 0) return false;
  const QFont& f = font();
  const HintKey key = hintKey();
  if (m_hintsValid && key == m_hintKey && shown == m_hintText && f == m_hintFont) return true;

  const bool wrap = wordWrap();
  if (!wrap) {
    // Unwrapped, QLabel counts the spaces that end a line: left to it.
    const QTextLayout& unbounded = *layoutAt(kUnboundedWidth).layout;
    for (int i = 0; i < unbounded.lineCount(); ++i)
      if (trailingSpaceWidth(unbounded, unbounded.lineAt(i)) > 0) return false;
  } else {
    forgetOtherText(shown, f);
  }

  const QFontMetrics metrics = fontMetrics();
  const QMargins margins = contentsMargins();
  const QSize marginSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  const int align = QStyle::visualAlignment(directionOf(shown), alignment()) | (wrap ? Qt::TextWordWrap : 0);
  const QSize extraSize = sizeExtra(*this, align);
  const int hextra = extraSize.width();
  const int vextra = extraSize.height();
  // The size of the text laid out in lines `width` wide, as QFontMetrics::boundingRect gives it:
  // from the text laid out in the lines it ends itself where they fit in the width, else laid out
  // at that width here. A text that breaks nowhere at the first width measured is kept as laid out
  // in its own lines; what breaks is measured and let go, the paint's layout staying as it was.
  std::optional<Laid> last;  // the last one laid out here
  const auto sizeOf = [](const Laid& laid) {
    return QSize(int(std::ceil(laid.natural)), int(std::ceil(laid.height)));
  };
  const auto textSize = [&](int width) -> QSize {
    if (!wrap) return sizeOf(layoutAt(kUnboundedWidth));
    const qreal lineWidth = qMax(0, width);
    if (m_whole.layout && lineWidth >= std::min(m_whole.width, m_whole.fits)) return sizeOf(m_whole);
    Laid laid = layOut(shown, f, const_cast<PlainLabel*>(this), lineWidth);
    ++m_layoutsMade;
    const QSize size = sizeOf(laid);
    if (laid.unbroken)
      m_whole = std::move(laid);
    else
      last = std::move(laid);
    return size;
  };
  // One line for each line the text ends itself: as high as a layout in no bound lays them.
  const auto unbrokenHeight = [&]() -> int {
    if (m_whole.layout) return int(std::ceil(m_whole.height));
    return int(std::ceil(heightUnbroken(*last->layout)));
  };
  const auto fromText = [&](QSize text) {
    return (QSize(text.width() + hextra, text.height() + vextra) + marginSize).expandedTo(minimumSize());
  };
  const int extra = hextra + marginSize.width();
  QSize text;
  if (wrap) {
    // QLabel's golden rule: a wrapped text is measured 80 characters wide, or half or a quarter of
    // that when it is short.
    const int width = qMin(metrics.averageCharWidth() * 80, maximumSize().width()) - extra;
    text = textSize(width);
    if (text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2) text = textSize(width / 2);
    if (text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4) text = textSize(width / 4);
  } else {
    text = textSize(2000 - extra);
  }
  m_sizeHint = fromText(text);
  if (!wrap) {
    m_minimumSizeHint = m_sizeHint;
  } else {
    // One line high, and as narrow as the widest word.
    const int narrowest = fromText(textSize(-extra)).width();
    m_minimumSizeHint = QSize(narrowest, qMin(fromText({0, unbrokenHeight()}).height(), m_sizeHint.height()));
  }
  m_hintsValid = true;
  m_hintKey = key;
  m_hintText = shown;
  m_hintFont = f;
  return true;
}

QSize PlainLabel::sizeHint() const {
  ensurePolished();
  return measureHints() ? m_sizeHint : QLabel::sizeHint();
}

QSize PlainLabel::minimumSizeHint() const {
  ensurePolished();
  return measureHints() ? m_minimumSizeHint : QLabel::minimumSizeHint();
}

void PlainLabel::paintEvent(QPaintEvent* event) {
  if (!drawsItself()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QString& shown = text();
  if (shown.isEmpty()) return;

  // The rectangle and the alignment QLabel gives its text.
  const int align = QStyle::visualAlignment(directionOf(shown), alignment());
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const int indent = indentOf(*this, false);
  if (indent > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + indent);
    if (align & Qt::AlignRight) r.setRight(r.right() - indent);
    if (align & Qt::AlignTop) r.setTop(r.top() + indent);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
  }
  const QTextLayout& layout = *layoutAt(wordWrap() ? qMax<qreal>(0, r.width()) : kUnboundedWidth).layout;

  // drawText draws the lines up to the first that reaches the bottom of the rectangle, and places
  // them by the height and width of those lines.
  int lines = 0;
  qreal height = 0;
  qreal width = 0;
  while (lines < layout.lineCount()) {
    const QTextLine line = layout.lineAt(lines++);
    height = line.y() + line.ascent() + line.descent();
    width = qMax(width, line.naturalTextWidth());
    if (height >= r.height()) break;
  }
  qreal dy = 0;
  if (align & Qt::AlignBottom)
    dy = r.height() - height;
  else if (align & Qt::AlignVCenter)
    dy = (r.height() - height) / 2;
  qreal dx = 0;
  if (align & Qt::AlignRight)
    dx = r.width() - width;
  else if (align & Qt::AlignHCenter)
    dx = (r.width() - width) / 2;
  const QRectF area(r);
  const bool clipped = !area.contains(QRectF(area.x() + dx, area.y() + dy, width, height));

  const bool rightToLeft = layout.textOption().textDirection() == Qt::RightToLeft;
  auto drawLines = [&](QPointF offset) {
    painter.save();
    if (clipped) painter.setClipRect(area.translated(offset), Qt::IntersectClip);
    for (int i = 0; i < lines; ++i) {
      const QTextLine line = layout.lineAt(i);
      qreal x = 0;
      if (align & Qt::AlignRight)
        x = area.width() - line.horizontalAdvance() - (rightToLeft ? trailingSpaceWidth(layout, line) : 0);
      else if (align & Qt::AlignHCenter)
        x = (area.width() - line.horizontalAdvance()) / 2;
      line.draw(&painter, offset + QPointF(area.x() + x, area.y() + dy));
    }
    painter.restore();
  };
  // A style that etches disabled text draws it first in the light colour, a pixel down and right,
  // as QStyle::drawItemText does.
  const QPen pen(palette().brush(foregroundRole()), painter.pen().widthF());
  if (!isEnabled() && style()->styleHint(QStyle::SH_EtchDisabledText, nullptr, this)) {
    painter.setPen(palette().light().color());
    drawLines(QPointF(1, 1));
  }
  painter.setPen(pen);
  drawLines(QPointF(0, 0));
}

}  // namespace platform
