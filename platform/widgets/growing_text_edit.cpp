#include "platform/widgets/growing_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>

namespace platform {

GrowingTextEdit::GrowingTextEdit(std::optional<int> maxLines, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLines(maxLines) {
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
  fitHeight();
}

int GrowingTextEdit::heightFor(int lines) const {
  const QMargins frame = contentsMargins();
  const int line = fontMetrics().lineSpacing();
  return lines * line + int(2 * document()->documentMargin()) + frame.top() + frame.bottom() + 4;
}

void GrowingTextEdit::fitHeight() {
  int lines = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
  lines = qMax(1, lines);
  const bool capped = m_maxLines && lines > *m_maxLines;
  if (capped) lines = *m_maxLines;
  setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const int height = heightFor(lines);
  if (height != this->height()) setFixedHeight(height);
  updateGeometry();
}

QSize GrowingTextEdit::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), height()}; }

QSize GrowingTextEdit::minimumSizeHint() const { return {60, heightFor(1)}; }

void GrowingTextEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & Qt::ShiftModifier)) {
    emit submitted();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  fitHeight();
}

}  // namespace platform
