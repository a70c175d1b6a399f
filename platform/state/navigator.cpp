#include "platform/state/navigator.h"

#include "platform/state/page_transition.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/widgets/focus_place.h"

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

PageTransition* Navigator::transition() const { return m_transition.data(); }

void Navigator::addPage(QWidget* page, Transition transition, int durationMs) {
  finishTransition();
  QWidget* below = topPage();
  if (page->parentWidget() != this) page->setParent(this);
  page->setGeometry(rect());
  m_pages.append(page);
  page->show();
  restack();
  animateIn(page, transition, durationMs);
  if (below) below->hide();
  if (!m_transition) focusPage(page);
  m_snackbars->setPage(page);
}

void Navigator::removePage(QWidget* page) {
  finishTransition();
  m_pages.removeAll(page);
  if (page) {
    page->hide();
    page->deleteLater();
  }
  if (QWidget* top = topPage()) {
    top->setGeometry(rect());
    top->show();
    focusPage(top);
  }
  restack();
  m_snackbars->setPage(topPage());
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
  if (m_transition) m_transition->raise();
  for (const auto& layer : m_layers)
    if (layer) layer->raise();
  if (QWidget* snackbar = m_snackbars->currentWidget()) snackbar->raise();
}

void Navigator::animateIn(QWidget* page, Transition transition, int durationMs) {
  // The window's first page shows at once: there is nothing it could come in over yet.
  const bool first = !m_hadPage;
  m_hadPage = true;
  // The pages that come after it enter as pictures of this size.
  if (first) preparePagePictures(size() * devicePixelRatioF());
  if (durationMs <= 0 || !isVisible() || first) return;
  m_transition = new PageTransition(page, transition, durationMs, this);
  connect(m_transition, &PageTransition::finished, this, &Navigator::focusPage);
  restack();
}

void Navigator::finishTransition() {
  if (m_transition) m_transition->finish();
  m_transition = nullptr;
}

void Navigator::focusPage(QWidget* page) {
  if (!page || page != topPage() || !page->isVisible()) return;
  // A dialog over the page keeps the focus; so does a control of the page that took it.
  for (const auto& layer : m_layers)
    if (layer && layer->isVisible()) return;
  const QWidget* focused = window()->focusWidget();
  if (focused && (focused == page || page->isAncestorOf(focused))) return;
  // A part of the page built again while the entrance ran (a choice made at once) gives the focus
  // back to its control itself.
  if (FocusPlace::isLostWithin(window(), page)) return;
  // The page itself, so that Tab goes on to its first control.
  page->setFocus(Qt::OtherFocusReason);
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  finishTransition();  // the picture has the old size
  for (const auto& page : m_pages)
    if (page) page->setGeometry(rect());
  for (const auto& layer : m_layers)
    if (layer) layer->setGeometry(rect());
  m_snackbars->relayout();
}

}  // namespace platform
