#include "model/design/card.h"

#include "platform/widgets/drop_shadow.h"
#include "platform/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>

Card::Card(QWidget* parent) : QFrame(parent) {
  setProperty("card", true);
  setAttribute(Qt::WA_StyledBackground);
  platform::FocusRing::setCornerRadius(this, 4);
  // Painted under the card, not as an effect over it: the card's fields repaint at every caret
  // blink and keystroke.
  platform::attachDropShadow(
      this, {.blurRadius = 6, .offset = {0, 1.5}, .color = QColor(0, 0, 0, 70), .cornerRadius = 4});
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
  // Space and Enter activate the focused control.
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && m_onTap) {
    emit tapped();
    m_onTap();
    return;
  }
  QFrame::keyPressEvent(event);
}
