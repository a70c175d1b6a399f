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
  m_focus.comeBack(this);
  return true;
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
