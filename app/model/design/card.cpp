#include "model/design/card.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>

Card::Card(QWidget* parent) : QFrame(parent) {
  setProperty("card", true);
  setAttribute(Qt::WA_StyledBackground);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(6);
  shadow->setOffset(0, 1.5);
  shadow->setColor(QColor(0, 0, 0, 70));
  setGraphicsEffect(shadow);
}

void Card::setOnTap(std::function<void()> onTap) {
  m_onTap = std::move(onTap);
  setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
}

void Card::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit tapped();
    if (m_onTap) m_onTap();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void Card::keyPressEvent(QKeyEvent* event) {
  // Space activates the focused control.
  if (event->key() == Qt::Key_Space && m_onTap) {
    emit tapped();
    m_onTap();
    return;
  }
  QFrame::keyPressEvent(event);
}
