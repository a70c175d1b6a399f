#include "platform/state/navigator.h"

#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QResizeEvent>

namespace platform {

Navigator::Navigator(QWidget* parent) : QWidget(parent), m_snackbars(new SnackbarHost(this)) {
  setObjectName(QStringLiteral("navigator"));
}

Navigator::~Navigator() { qDeleteAll(findChildren<Router*>(Qt::FindDirectChildrenOnly)); }

QWidget* Navigator::topPage() const {
  for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it)
    if (*it) return *it;
  return nullptr;
}

void Navigator::addPage(QWidget* page, Transition transition, int durationMs) {
  QWidget* below = topPage();
  if (page->parentWidget() != this) page->setParent(this);
  page->setGeometry(rect());
  m_pages.append(page);
  page->show();
  restack();
  animateIn(page, transition, durationMs);
  if (below) below->hide();
}

void Navigator::removePage(QWidget* page) {
  m_pages.removeAll(page);
  if (page) {
    page->hide();
    page->deleteLater();
  }
  if (QWidget* top = topPage()) {
    top->setGeometry(rect());
    top->show();
  }
  restack();
}

void Navigator::addDialogLayer(QWidget* layer) {
  layer->setParent(this);
  layer->setGeometry(rect());
  m_layers.append(layer);
  layer->show();
  restack();
}

void Navigator::removeDialogLayer(QWidget* layer) {
  m_layers.removeAll(layer);
  if (layer) {
    layer->hide();
    layer->deleteLater();
  }
}

void Navigator::restack() {
  for (const auto& layer : m_layers)
    if (layer) layer->raise();
  if (QWidget* snackbar = m_snackbars->currentWidget()) snackbar->raise();
}

void Navigator::animateIn(QWidget* page, Transition transition, int durationMs) {
  if (durationMs <= 0 || !isVisible()) return;
  if (transition == Transition::HorizontalSlide) {
    auto* slide = new QPropertyAnimation(page, "pos", page);
    slide->setDuration(durationMs);
    slide->setStartValue(QPoint(width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(page);
  page->setGraphicsEffect(effect);
  auto* fade = new QPropertyAnimation(effect, "opacity", page);
  fade->setDuration(durationMs);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  connect(fade, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const auto& page : m_pages)
    if (page) page->setGeometry(rect());
  for (const auto& layer : m_layers)
    if (layer) layer->setGeometry(rect());
  m_snackbars->relayout();
}

}  // namespace platform
