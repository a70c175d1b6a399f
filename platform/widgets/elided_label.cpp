#include "platform/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

namespace platform {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : PlainLabel({}, parent), m_full(text) {
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  elide();
}

void ElidedLabel::setFullText(const QString& text) {
  if (text == m_full) return;
  m_full = text;
  m_lineHeight = -1;
  m_advance = -1;
  m_exactAdvance = -1;
  elide();
  updateGeometry();
}

int ElidedLabel::lineHeight() const {
  if (m_lineHeight >= 0) return m_lineHeight;
  // The whole text shown in one line: measured on the layout the paint then draws, which shaping
  // the text again for each measure would cost three times over.
  // (A tab is QLabel's to draw, and the font metrics' to measure.)
  if (text() == m_full && !m_full.isEmpty() && !m_full.contains(QLatin1Char('\t'))) {
    const QTextLayout& laid = unwrappedLayout();
    if (laid.lineCount() == 1) {
      const QTextLine line = laid.lineAt(0);
      m_lineHeight = qMax(fontMetrics().height(), qRound(line.ascent()) + qRound(line.descent()));
      m_exactAdvance = line.horizontalAdvance();
      m_advance = qRound(m_exactAdvance);
      return m_lineHeight;
    }
  }
  // QLabel measures the text it shows, which is empty until the label has a width and shorter
  // after eliding; a script the label's font lacks is drawn in a fallback font whose ascent and
  // descent may be larger. The layout of the whole line knows the fonts it draws with.
  QTextLayout layout(m_full, font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  int height = 0;
  if (line.isValid()) {
    line.setLineWidth(1e6);
    // Rounded as QFontMetrics rounds, so that a line in the label's own font is exactly as high
    // as that font's line.
    height = qRound(line.ascent()) + qRound(line.descent());
  }
  layout.endLayout();
  m_lineHeight = qMax(fontMetrics().height(), height);
  return m_lineHeight;
}

QSize ElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  const int extra = 2 * margin();
  const int height = lineHeight();  // measures the advance too where it can
  if (m_advance < 0) m_advance = fontMetrics().horizontalAdvance(m_full);
  return {m_advance + 2 + margins.left() + margins.right() + extra,
          height + margins.top() + margins.bottom() + extra};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  PlainLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  PlainLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    m_lineHeight = -1;
    m_advance = -1;
    m_exactAdvance = -1;
    elide();
    updateGeometry();
  }
}

void ElidedLabel::elide() {
  const int room = contentsRect().width() - 2 * margin();
  // Before the label has a width it shows the whole text; it is cut once it is laid out.
  // A text known to fit is not measured again to find that out.
  const bool fits = m_exactAdvance >= 0 && m_exactAdvance <= room;
  const QString shown = width() <= 0 || !testAttribute(Qt::WA_Resized) || fits
                            ? m_full
                            : fontMetrics().elidedText(m_full, Qt::ElideRight, room);
  if (shown != text()) setText(shown);
}

}  // namespace platform
