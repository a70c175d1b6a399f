/*
 * An application-wide event filter turns Alt+Left, the mouse's back button and, over a dialog,
 * Escape into the router's backGesture(), and consumes those events. Others pass through
 * unchanged.
 */
#include "platform/state/back_gesture.h"

#include "platform/state/navigator.h"
#include "platform/state/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

// As the router's child, the filter is destroyed with it, which also uninstalls it.
BackGesture::BackGesture(Router& router) : QObject(&router), m_router(router) {
  qApp->installEventFilter(this);
}

bool BackGesture::inOurWindow(QObject* watched) const {
  // Qt delivers a key to the QWindow before the widget; rejecting non-widgets keeps one press from
  // counting twice.
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && m_router.view() && widget->window() == m_router.view()->window();
}

bool BackGesture::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && inOurWindow(watched)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier) {
      m_router.backGesture();
      return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        !m_router.openDialogs().isEmpty()) {
      // An open dialog is not enough: if the stack's last entry is a page, Escape goes on to the
      // focused widget.
      const QStringList stack = m_router.stackNames();
      if (!stack.isEmpty() && stack.last().startsWith(QLatin1String("dialog:"))) {
        m_router.backGesture();
        return true;
      }
    }
  }
  if (event->type() == QEvent::MouseButtonPress && inOurWindow(watched)) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
      m_router.backGesture();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
