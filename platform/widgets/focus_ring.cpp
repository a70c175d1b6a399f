#include "platform/widgets/focus_ring.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace platform {

namespace {
QPointer<FocusRing> g_ring;
QColor g_color;
bool g_installed = false;

bool takesTab(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !widget->isWindow();
}
}  // namespace

FocusRing::FocusRing(const QColor& color) : m_color(color) {
  setObjectName(QStringLiteral("focusRing"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

FocusRing* FocusRing::install(const QColor& color) {
  g_color = color;
  if (g_ring) g_ring->setColor(color);
  if (!g_installed) {
    g_installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
      // The ring goes with the parent of the control it last followed; a new one takes its place.
      if (!g_ring) g_ring = new FocusRing(g_color);
      g_ring->follow(now);
    });
  }
  return g_ring;
}

FocusRing* FocusRing::instance() { return g_ring; }

void FocusRing::setColor(const QColor& color) {
  m_color = color;
  update();
}

bool FocusRing::showsItsOwnFocus(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QAbstractScrollArea*>(widget);  // text edits and lists among them
}

void FocusRing::follow(QWidget* now) {
  if (!now || now->isWindow() || showsItsOwnFocus(now) || !(now->focusPolicy() & Qt::TabFocus)) {
    setWidget(nullptr);
    hide();
    return;
  }
  setWidget(now);
  raise();
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(m_color, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void setReadingOrder(const QList<QWidget*>& parts) {
  QList<QWidget*> order;
  for (QWidget* part : parts) {
    if (!part) continue;
    if (takesTab(part)) order << part;
    for (QWidget* widget : part->findChildren<QWidget*>())
      if (takesTab(widget) && widget->window() == part->window()) order << widget;
  }
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace platform
