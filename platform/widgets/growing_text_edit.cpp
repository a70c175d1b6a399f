#include "platform/widgets/growing_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace platform {

GrowingTextEdit::GrowingTextEdit(std::optional<int> maxLines, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLines(maxLines) {
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
  // The lines are counted again once the layout has wrapped them anew: a narrower field wraps its
  // text after its resize has been handled.
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &GrowingTextEdit::fitHeight);
  fitHeight();
}

int GrowingTextEdit::heightFor(int lines) const {
  const QMargins frame = contentsMargins();
  const int line = fontMetrics().lineSpacing();
  return lines * line + int(2 * document()->documentMargin()) + frame.top() + frame.bottom() + 4;
}

void GrowingTextEdit::fitHeight() {
  // Each line's own height: Arabic, set in its fallback face, stands taller than the field's font.
  QList<qreal> lineHeights;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const int count = layout ? layout->lineCount() : 0;
    for (int i = 0; i < count; ++i) lineHeights << layout->lineAt(i).height();
    if (count == 0) lineHeights << fontMetrics().lineSpacing();
  }
  const bool capped = m_maxLines && lineHeights.size() > *m_maxLines;
  if (capped) lineHeights.resize(*m_maxLines);
  setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  qreal laidOut = 0;
  for (const qreal line : lineHeights) laidOut += line;
  const int lines = qMax(1, int(lineHeights.size()));
  const int height = qMax(heightFor(lines), heightFor(0) + int(std::ceil(laidOut)));
  if (height != this->height()) setFixedHeight(height);
  updateGeometry();
}

QSize GrowingTextEdit::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), height()}; }

QSize GrowingTextEdit::minimumSizeHint() const { return {60, heightFor(1)}; }

void GrowingTextEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & Qt::ShiftModifier)) {
    emit submitted();
    // Like a line edit's Enter, it goes on to what holds the field: a dialog presses its default
    // button with it.
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  fitHeight();
}

void GrowingTextEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  // A font given after the text was set (a form's text style) changes the height of every line.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitHeight();
}

}  // namespace platform
