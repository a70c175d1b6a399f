#include "platform/state/dialog_layer.h"

#include "platform/state/overlay.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace platform {

DialogLayer::DialogLayer(QWidget* content, std::function<void()> onOutsideTap, QWidget* parent)
    : QWidget(parent), m_content(content), m_onOutsideTap(std::move(onOutsideTap)) {
  setObjectName(QStringLiteral("dialogLayer"));
  markAsOverlay(this);
  content->setParent(this);
  content->show();
}

QRect DialogLayer::contentRect(qreal scale) const {
  const int maxWidth = width();
  QSize size = m_content->sizeHint().boundedTo(QSize(maxWidth, height()));
  if (m_content->hasHeightForWidth()) size.setHeight(qMin(height(), m_content->heightForWidth(size.width())));
  size = size.expandedTo(m_content->minimumSizeHint().boundedTo(this->size()));
  const QSize scaled(qRound(size.width() * scale), qRound(size.height() * scale));
  return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

void DialogLayer::enter() {
  if (!isVisible()) return;
  auto* effect = new QGraphicsOpacityEffect(m_content);
  m_content->setGraphicsEffect(effect);
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(300);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant& value) {
    const qreal t = value.toReal();
    effect->setOpacity(t);
    m_scale = 0.7 + 0.3 * t;
    m_content->setGeometry(contentRect(m_scale));
  });
  connect(animation, &QVariantAnimation::finished, this, [this] {
    m_scale = 1.0;
    m_content->setGraphicsEffect(nullptr);
    m_content->setGeometry(contentRect(1.0));
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DialogLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.54)));
}

void DialogLayer::mousePressEvent(QMouseEvent* event) {
  if (!m_content->geometry().contains(event->position().toPoint()) && event->button() == Qt::LeftButton) {
    if (m_onOutsideTap) m_onOutsideTap();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

// The content, which has no layout above it, asks here when its size hint changed.
bool DialogLayer::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) m_content->setGeometry(contentRect(m_scale));
  return QWidget::event(event);
}

void DialogLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_content->setGeometry(contentRect(m_scale));
}

}  // namespace platform
