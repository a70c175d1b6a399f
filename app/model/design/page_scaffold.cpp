#include "model/design/page_scaffold.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

PageScaffold::PageScaffold(Parts parts, QWidget* parent)
    : QWidget(parent), m_body(parts.body), m_floating(parts.floatingButton), m_bottom(parts.bottomBar) {
  setObjectName(QStringLiteral("pageScaffold"));
  setAutoFillBackground(true);
  // Built from the top down: a widget that is moved under another parent once it has been
  // polished is polished again with all its children (the application's style sheet is matched
  // anew), so the scroll area joins the page before the body joins the scroll area, and the body
  // is polished once, when the page is shown.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (parts.appBar) column->addWidget(parts.appBar);
  QScrollArea* scroll = nullptr;
  if (m_body) {
    if (parts.scroll) {
      scroll = new QScrollArea(this);
      scroll->setObjectName(QStringLiteral("pageScroll"));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the page's controls, which it scrolls into view
      scroll->setWidgetResizable(true);
      m_content = scroll;
    } else {
      m_content = m_body;
    }
    column->addWidget(m_content, 1);
  } else {
    m_content = nullptr;
    column->addStretch(1);
  }
  if (m_bottom) column->addWidget(m_bottom);
  if (scroll) scroll->setWidget(m_body);
  if (m_floating) {
    m_floating->setParent(this);
    m_floating->raise();
  }
}

void PageScaffold::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFloating();
}

void PageScaffold::placeFloating() {
  if (!m_floating) return;
  const QSize size = m_floating->sizeHint().expandedTo(m_floating->minimumSize());
  const int bottom = height() - (m_bottom ? m_bottom->height() : 0) - 16;
  m_floating->setGeometry(width() - size.width() - 16, bottom - size.height(), size.width(), size.height());
  m_floating->raise();
}
