/*
 * Filters the application's events and turns Enter on a focused push or tool button into a click,
 * letting everything else through.
 */
#include "platform/widgets/button_keys.h"

#include "platform/state/overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace platform {

namespace {
class ButtonKeys : public QObject {
 public:
  explicit ButtonKeys(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) return false;
    if (!button->hasFocus() || !button->isEnabled() || !button->isVisible()) return false;
    if (isOverlaid(button)) return false;  // the dialog or list over it has the keys
    button->click();
    // Consumes the key, so that the button or a dialog's default button does not act on it as
    // well.
    return true;
  }
};
}  // namespace

void installButtonKeys() {
  static QPointer<ButtonKeys> installed;
  // The application owns the filter, and the QPointer turns null when it is deleted, so a later
  // application object can get its own.
  if (installed || !qApp) return;
  installed = new ButtonKeys(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace platform
