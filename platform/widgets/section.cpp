#include "platform/widgets/section.h"

#include "platform/widgets/widget_care.h"

#include <QVBoxLayout>

namespace platform {

Section::Section(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
}

bool Section::rebuild(const QVariant& key, const Build& build) {
  if (m_built && key == m_key) return false;
  m_built = true;
  m_key = key;
  QWidget* shown = m_content;
  QWidget* next = build ? build(shown) : nullptr;
  if (next == shown && next) return true;
  m_focus.leave(shown);
  retireContent();
  m_content = next;
  if (!next) return true;
  m_layout->addWidget(next);
  // A child added to a page on show stays hidden until told otherwise. One added before the page
  // is shown is shown with it; showing it now would polish it before the page reaches its window,
  // and the page would be polished again, whole, when it does.
  if (isVisible() || next->testAttribute(Qt::WA_WState_ExplicitShowHide)) next->show();
  placeInReadingOrder(next);
  m_focus.comeBack(this);
  return true;
}

// A content built after the page is on screen comes last in the window's focus chain (Qt appends a
// widget that joins a window), so Tab would reach it after everything else on the page: the field
// rebuilt between two others would be skipped until after the page's last button. Its controls go
// where the section stands, in the order they had among themselves. While the page is being built
// its parts join in the order they are made, which is the order their builders chose.
void Section::placeInReadingOrder(QWidget* content) {
  if (!window()->isVisible()) return;
  const auto takesTab = [](const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
  };
  QList<QWidget*> controls;
  if (takesTab(content)) controls << content;
  for (QWidget* widget = content->nextInFocusChain(); widget && widget != content;
       widget = widget->nextInFocusChain())
    if (content->isAncestorOf(widget) && takesTab(widget)) controls << widget;
  if (controls.isEmpty()) return;
  // The anchor is the last widget before the section that has no children: only the section's
  // own ancestors lie between it and the section. Not the section itself: to setTabOrder a widget
  // with descendants in the chain is a compound one, and the content is among its descendants.
  QWidget* anchor = nullptr;
  for (QWidget* widget = previousInFocusChain(); widget && widget != this && !widget->isWindow();
       widget = widget->previousInFocusChain()) {
    if (isAncestorOf(widget) || widget->focusProxy()) continue;
    if (widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) continue;
    anchor = widget;
    break;
  }
  if (!anchor) return;  // nothing before the section: its content may as well stay last
  // setTabOrder moves only between widgets that take the focus: the anchor does for the moment.
  const Qt::FocusPolicy own = anchor->focusPolicy();
  if (!(own & Qt::TabFocus)) anchor->setFocusPolicy(Qt::TabFocus);
  QWidget* previous = anchor;
  for (QWidget* control : std::as_const(controls)) {
    QWidget::setTabOrder(previous, control);
    previous = control;
  }
  anchor->setFocusPolicy(own);
}

void Section::retireContent() {
  QWidget* old = m_content;
  m_content = nullptr;
  if (!old) return;
  m_layout->removeWidget(old);
  if (m_onRetire) m_onRetire(old);
  retire(old);
}

}  // namespace platform
