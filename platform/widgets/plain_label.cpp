#include "platform/widgets/plain_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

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

const QTextLayout& PlainLabel::layoutAt(qreal lineWidth) const {
  const QString shown = text();
  const QFont& f = font();
  if (m_layout && lineWidth == m_laidWidth && shown == m_laidText && f == m_laidFont) return *m_layout;

  // As drawText reads plain text: a line feed starts a new line, a carriage return is a space.
  QString laid = shown;
  for (QChar& c : laid) {
    if (c == QLatin1Char('\r'))
      c = QLatin1Char(' ');
    else if (c == QLatin1Char('\n'))
      c = QChar::LineSeparator;
  }
  m_layout = std::make_unique<QTextLayout>(laid, f, const_cast<PlainLabel*>(this));
  QTextOption option;
  option.setTextDirection(directionOf(shown));
  option.setAlignment(Qt::AlignLeft);  // each line is placed by the paint, as drawText places it
  m_layout->setTextOption(option);
  m_layout->setCacheEnabled(true);

  // Lines on whole pixels, one leading apart, as drawText stacks them.
  const qreal leading = QFontMetricsF(m_layout->font()).leading();
  qreal height = -leading;
  m_layout->beginLayout();
  for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
    line.setLineWidth(lineWidth);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
  }
  m_layout->endLayout();

  m_laidText = shown;
  m_laidFont = f;
  m_laidWidth = lineWidth;
  m_laidHeight = height;
  ++m_layoutsMade;
  return *m_layout;
}

int PlainLabel::heightForWidth(int width) const {
  if (text().isEmpty() || !drawsItself()) return QLabel::heightForWidth(width);
  // What QLabel measures, on the layout the paint will draw.
  if (minimumWidth() > 0) width = qMax(width, minimumWidth());
  const QMargins margins = contentsMargins();
  const int align = QStyle::visualAlignment(directionOf(text()), alignment());
  int hextra = 2 * margin();
  int vextra = hextra;
  const int indent = indentOf(*this, true);
  if (indent > 0) {
    if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += indent;
    if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += indent;
  }
  const int room = width - hextra - margins.left() - margins.right();
  layoutAt(wordWrap() ? qMax<qreal>(0, room) : kUnboundedWidth);
  const int textHeight = int(std::ceil(m_laidHeight));
  return qMax(textHeight + vextra + margins.top() + margins.bottom(), minimumHeight());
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
  const QTextLayout& layout = layoutAt(wordWrap() ? qMax<qreal>(0, r.width()) : kUnboundedWidth);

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
