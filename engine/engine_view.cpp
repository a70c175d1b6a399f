/*
 * Keeps one content widget stretched over the view and signals the view's first paint.
 */
#include "engine/engine_view.h"

#include <QPainter>
#include <QResizeEvent>

namespace engine {

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("engineView"));
  setAutoFillBackground(true);
}

void EngineView::setContent(QWidget* content) {
  // Otherwise setting the current widget again would schedule it for deletion.
  if (m_content == content) return;
  // Deferred deletion lets content be replaced from its own event handlers.
  if (m_content) m_content->deleteLater();
  m_content = content;
  if (content) {
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
  }
}

void EngineView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_content) m_content->setGeometry(rect());
}

void EngineView::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!m_painted) {
    m_painted = true;
    emit firstFrame();
  }
}

}  // namespace engine
