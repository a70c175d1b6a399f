#include "platform/state/dialog_layer.h"

#include "platform/state/overlay.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

namespace platform {

namespace {
// A control the user types into: the focus goes there first when a dialog opens.
bool isTextEntry(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  return false;
}

QWidget* focusedIn(const QWidget* window) {
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused->window() == window) return focused;
  return window ? window->focusWidget() : nullptr;
}
}  // namespace

// Keeps the keyboard with the dialog on top of each window: keys and shortcuts meant for what lies
// below it go to the dialog instead, and the focus is taken back when something below takes it.
// One for the application, watching every event before it is delivered.
class DialogKeyGuard : public QObject {
 public:
  // Made with the first dialog; gone with the application.
  static DialogKeyGuard* instance() {
    if (!guard() && qApp) guard() = new DialogKeyGuard;
    return guard();
  }
  static DialogKeyGuard* existing() { return guard(); }

  void opened(DialogLayer* layer) {
    m_layers.removeAll(nullptr);
    m_layers.removeAll(layer);
    m_layers.append(layer);
  }
  void closed(DialogLayer* layer) { m_layers.removeAll(layer); }

  // The dialog shown last in `window`, other than `except`.
  DialogLayer* top(const QWidget* window, const DialogLayer* except = nullptr) const {
    for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
      DialogLayer* layer = *it;
      if (layer && layer != except && layer->isVisible() && layer->window() == window) return layer;
    }
    return nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::InputMethod:
      case QEvent::FocusIn:
        break;
      case QEvent::Shortcut: {
        // A shortcut of what lies below the dialog does nothing (a page's refresh); the dialog's
        // own, and those of a page the dialog holds, still work.
        const auto* shortcut = qobject_cast<QShortcut*>(watched);
        const auto* owner = shortcut ? qobject_cast<QWidget*>(shortcut->parent()) : nullptr;
        const DialogLayer* layer = owner ? top(owner->window()) : nullptr;
        return layer && liesAbove(layer, owner);
      }
      default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    DialogLayer* layer = top(widget->window());
    if (!layer) return false;
    const bool below = liesAbove(layer, widget);
    if (event->type() == QEvent::FocusIn) {
      // Something below took the focus (a page's control focusing itself after a reply): the
      // dialog takes it back once that has settled.
      if (below)
        QTimer::singleShot(0, layer, [target = QPointer<DialogLayer>(layer)] {
          if (target) target->takeFocus();
        });
      return false;
    }
    if (!below) return false;
    // What holds the dialog (the window, the navigator): a key left unhandled inside the dialog
    // climbs to it, and stops there.
    if (widget->isAncestorOf(layer)) return true;
    if (event->type() == QEvent::InputMethod) return true;
    // A key sent below the dialog (the focus was there when it came): it goes to the dialog.
    layer->takeFocus();
    QWidget* target = focusedIn(layer->window());
    if (!target || (target != layer && !layer->isAncestorOf(target))) target = layer;
    auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(target, &copy);
    return true;
  }

 private:
  DialogKeyGuard() : QObject(qApp) { qApp->installEventFilter(this); }
  static QPointer<DialogKeyGuard>& guard() {
    static QPointer<DialogKeyGuard> made;
    return made;
  }
  QList<QPointer<DialogLayer>> m_layers;  // in the order they showed
};

DialogLayer::DialogLayer(QWidget* content, std::function<void()> onOutsideTap, QWidget* parent)
    : QWidget(parent), m_content(content), m_onOutsideTap(std::move(onOutsideTap)) {
  setObjectName(QStringLiteral("dialogLayer"));
  markAsOverlay(this);
  content->setParent(this);
  content->show();
  // What the dialog's controls had last, so that it goes back there after a detour below.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && isAncestorOf(now)) m_lastFocus = now;
  });
}

DialogLayer::~DialogLayer() {
  if (DialogKeyGuard* guard = DialogKeyGuard::existing()) guard->closed(this);
}

QList<QWidget*> DialogLayer::tabStops() const {
  QList<QWidget*> stops;
  for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
    if (!isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) continue;
    if (widget->isEnabled() && widget->isVisibleTo(this)) stops << widget;
  }
  return stops;
}

QPushButton* DialogLayer::defaultButton() const {
  QPushButton* last = nullptr;
  for (QWidget* widget : tabStops()) {
    auto* button = qobject_cast<QPushButton*>(widget);
    if (!button) continue;
    if (button->isDefault()) return button;
    last = button;
  }
  return last;
}

void DialogLayer::focusFirst() {
  const QList<QWidget*> stops = tabStops();
  for (QWidget* widget : stops) {
    if (isTextEntry(widget)) {
      widget->setFocus(Qt::PopupFocusReason);
      return;
    }
  }
  if (QPushButton* button = defaultButton()) {
    button->setFocus(Qt::PopupFocusReason);
    return;
  }
  if (!stops.isEmpty()) {
    stops.first()->setFocus(Qt::PopupFocusReason);
    return;
  }
  setFocus(Qt::PopupFocusReason);  // nothing to focus: the keys still stop here
}

void DialogLayer::takeFocus() {
  if (!isVisible()) return;
  if (m_lastFocus && m_lastFocus->isVisible() && m_lastFocus->isEnabled() && isAncestorOf(m_lastFocus)) {
    m_lastFocus->setFocus(Qt::PopupFocusReason);
    return;
  }
  focusFirst();
}

void DialogLayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (DialogKeyGuard* guard = DialogKeyGuard::instance()) guard->opened(this);
  if (m_opened) return;
  m_opened = true;
  QWidget* focused = focusedIn(window());
  if (focused && focused != this && !isAncestorOf(focused)) {
    m_opener = focused;
    m_openerPlace = FocusPlace(focused);
  } else if (!focused) {
    m_openerPlace = FocusPlace::takeLost(window());
  }
  focusFirst();
}

void DialogLayer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  DialogKeyGuard* guard = DialogKeyGuard::existing();
  if (!guard) return;
  guard->closed(this);
  QWidget* focused = focusedIn(window());
  if (focused && focused != this && !isAncestorOf(focused)) return;  // the focus has moved on already
  DialogLayer* below = guard->top(window(), this);
  const bool openerShown = m_opener && m_opener->isVisible() && m_opener->isEnabled();
  // Built again meanwhile: the same control in what took its place.
  QWidget* opener = openerShown ? m_opener.data() : m_openerPlace.find();
  if (opener && !(below && liesAbove(below, opener))) {
    opener->setFocus(Qt::PopupFocusReason);
  } else if (below) {
    below->takeFocus();
  }
}

void DialogLayer::keyPressEvent(QKeyEvent* event) {
  // What the dialog's controls left: it goes no further than the dialog.
  event->accept();
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return;
  // A push or tool button; a check box keeps Enter for the default button.
  auto* focused = qobject_cast<QAbstractButton*>(focusedIn(window()));
  const bool presses = qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused);
  if (presses && isAncestorOf(focused) && focused->isEnabled()) {
    focused->click();
    return;
  }
  if (QPushButton* button = defaultButton()) button->click();
}

void DialogLayer::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

bool DialogLayer::focusNextPrevChild(bool next) {
  if (!isVisible()) return QWidget::focusNextPrevChild(next);
  const QList<QWidget*> stops = tabStops();
  if (stops.isEmpty()) {
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  const qsizetype count = stops.size();
  const qsizetype at = stops.indexOf(focusedIn(window()));
  const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
  stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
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
  m_entering = true;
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
    m_entering = false;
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
