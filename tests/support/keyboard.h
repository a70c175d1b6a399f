#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testing_support {

// The keyboard as a user has it: keys go to the window, which hands them to whatever holds its
// focus, after its shortcuts had their chance; nothing is aimed at a widget.

// Makes `window` the active one, so that its focus is the application's.
inline bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

inline void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Printable ASCII only.
inline void type(QWidget* window, const QString& text) {
  for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
}

// Where the keys go now.
inline QWidget* focused() { return QApplication::focusWidget(); }
inline QString focusedName() { return focused() ? focused()->objectName() : QString(); }

}  // namespace testing_support
