#pragma once

#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <QWidget>

#include <exception>

// Small cares that every widget taking callers' functions, or replacing its own children, needs.
namespace platform {

// Takes a widget out of the tree at once and deletes it later: it may be handling an event (a
// button replacing itself from its own click, a dropdown whose choice rebuilt its section).
inline void retire(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

// Shows or hides `widget` among its parent's children. A child never shown or hidden by hand, of a
// parent not on screen yet, shows with its parent: showing it now would polish it and lay it out
// ahead of time, while the page is still being built, and again once the page is in the window.
inline void setShownWithParent(QWidget* widget, bool shown) {
  if (!widget) return;
  if (!shown) return widget->hide();
  const QWidget* parent = widget->parentWidget();
  if (parent && !parent->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
  widget->show();
}

// Gives `widget` the keyboard focus now when it shows, or else as soon as it shows: a widget built
// before it is put on its page takes no focus from setFocus (its window is not the page's yet).
inline void focusWhenShown(QWidget* widget) {
  if (!widget) return;
  if (widget->isVisible()) {
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  struct OnShow : QObject {
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show) {
        static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
        deleteLater();
        watched->removeEventFilter(this);
      }
      return false;
    }
  };
  widget->installEventFilter(new OnShow(widget));
}

// Runs a caller's function; what it throws is logged under `category` and goes no further.
// True when it ran through.
template <class Call>
bool guarded(const QLoggingCategory& category, const char* what, Call&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    qCWarning(category) << what << "failed:" << error.what();
  } catch (...) {
    qCWarning(category) << what << "failed";
  }
  return false;
}

}  // namespace platform
