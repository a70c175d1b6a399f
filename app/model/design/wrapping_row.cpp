#include "model/design/wrapping_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

WrappingRow::WrappingRow(int spacing, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("wrappingRow"));
  m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(spacing);
  // The row's narrowest is its widest control, not the line of all of them.
  m_layout->setSizeConstraint(QLayout::SetNoConstraint);
}

void WrappingRow::addWidget(QWidget* widget, int stretch) { m_layout->addWidget(widget, stretch); }

void WrappingRow::addStretch(int stretch) { m_layout->addStretch(stretch); }

bool WrappingRow::isWrapped() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

int WrappingRow::oneLineWidth() const {
  int width = 0;
  int shown = 0;
  for (int i = 0; i < m_layout->count(); ++i) {
    QWidget* widget = m_layout->itemAt(i)->widget();
    if (!widget || widget->isHidden()) continue;
    width += qMax(widget->minimumWidth(), widget->minimumSizeHint().width());
    ++shown;
  }
  return width + qMax(0, shown - 1) * m_layout->spacing();
}

// As narrow as its widest control: the row can always wrap rather than cut.
QSize WrappingRow::minimumSizeHint() const {
  int width = 0;
  for (int i = 0; i < m_layout->count(); ++i)
    if (QWidget* widget = m_layout->itemAt(i)->widget())
      width = qMax(width, qMax(widget->minimumWidth(), widget->minimumSizeHint().width()));
  QSize size = m_layout->minimumSize();
  size.setWidth(width);
  return size;
}

void WrappingRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QBoxLayout::Direction wanted =
      event->size().width() >= oneLineWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (m_layout->direction() == wanted) return;
  m_layout->setDirection(wanted);
  updateGeometry();  // its height changes with its direction
}
