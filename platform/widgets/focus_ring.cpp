#include "platform/widgets/focus_ring.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

namespace platform {

namespace {
QPointer<FocusRing> g_ring;
QColor g_color;
bool g_installed = false;
// Whether the user is on the keyboard: the last input was a key, or the focus moved by one.
bool g_keyboard = false;

constexpr int kMargin = 3;  // from the control's edge to the ring's outer edge
constexpr int kPen = 2;
constexpr char kRadius[] = "focusRingRadius";

// The ring's own style: drawn above the control in its nearest scrolled view or window rather than
// among the control's siblings, where the control's container would clip it; a margin for its pen.
class RingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_FocusFrame_AboveWidget) return 1;
    // No mask of a square band: it would cut a round ring where it curves in.
    if (hint == SH_FocusFrame_Mask) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return kMargin;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

bool takesTab(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !widget->isWindow();
}
}  // namespace

// Tells the ring how the focus moved: by the keyboard (Tab, a shortcut, a key then a focus given
// by the program) or by the mouse.
class FocusRingWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!g_keyboard) {
          g_keyboard = true;
          if (g_ring && QApplication::focusWidget()) g_ring->follow(QApplication::focusWidget());
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
        g_keyboard = false;
        break;
      case QEvent::FocusIn: {
        if (!watched->isWidgetType()) break;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
          g_keyboard = true;
        else if (reason == Qt::MouseFocusReason)
          g_keyboard = false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != QApplication::focusWidget()) break;
        if (!g_ring) g_ring = new FocusRing(g_color);
        g_ring->follow(widget);
        break;
      }
      default:
        break;
    }
    return false;
  }
};

FocusRing::FocusRing(const QColor& color) : m_color(color) {
  setObjectName(QStringLiteral("focusRing"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* style = new RingStyle;
  style->setParent(this);
  setStyle(style);
}

FocusRing* FocusRing::install(const QColor& color) {
  g_color = color;
  if (g_ring) g_ring->setColor(color);
  if (!g_installed) {
    g_installed = true;
    qApp->installEventFilter(new FocusRingWatch(qApp));
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
      // The ring goes with the parent of the control it last followed; a new one takes its place.
      // Where the focus went is told by its FocusIn (with the reason); here only its leaving.
      if (!now && g_ring) g_ring->follow(nullptr);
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

QWidget* FocusRing::shownAround() const { return isVisible() ? widget() : nullptr; }

void FocusRing::setCornerRadius(QWidget* control, int radius) {
  if (control) control->setProperty(kRadius, radius);
}

void FocusRing::setRound(QWidget* control) { setCornerRadius(control, QWIDGETSIZE_MAX); }

void FocusRing::follow(QWidget* now) {
  if (!g_keyboard || !now || now->isWindow() || showsItsOwnFocus(now) ||
      !(now->focusPolicy() & Qt::TabFocus)) {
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
  painter.setPen(QPen(m_color, kPen));
  painter.setBrush(Qt::NoBrush);
  const QRectF ring = QRectF(rect()).adjusted(kPen / 2.0, kPen / 2.0, -kPen / 2.0, -kPen / 2.0);
  // The control's own corners, widened by the space between it and the ring.
  const QVariant own = widget() ? widget()->property(kRadius) : QVariant();
  const qreal radius = qMin<qreal>(own.isValid() ? own.toInt() + kMargin - kPen / 2.0 : 6.0,
                                   qMin(ring.width(), ring.height()) / 2);
  painter.drawRoundedRect(ring, radius, radius);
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
