#pragma once

#include "platform/widgets/focus_place.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

namespace platform {

// A dialog's place in the window: the page behind dimmed (black at 54 %), the content centred over
// it, entering with a fade and a scale from 0.7 to 1 over 300 ms. The content keeps the size it
// asks for: a message appearing in it (a field's "This is required") grows the dialog rather than
// squeezing the fields.
//
// The dialog on top owns the window's keyboard while it shows:
// - it takes the focus: its first text field, else its default button, else its first control;
// - Tab and Shift+Tab go round its own controls only;
// - Enter presses the focused button, or else the default button (a push button marked default,
//   or else the last push button: the confirming one ends the row); Space presses the focused one;
// - no key, and no shortcut, reaches the page (or a dialog) below it: a key sent there is handed
//   to the dialog's focused control instead, a shortcut of a widget below does nothing, and the
//   focus is taken back when something below takes it;
// - closed, it gives the focus back to the control that had it when the dialog opened, or, when
//   that control was built again meanwhile (its card after the action), to the same control of the
//   same record; a dialog that opened while the focus was lost with a list hidden for a reload gives
//   it back to where it was in the list.
// Escape is the back gesture's (BackGesture), which closes a dismissible dialog.
class DialogLayer : public QWidget {
  Q_OBJECT
 public:
  DialogLayer(QWidget* content, std::function<void()> onOutsideTap, QWidget* parent = nullptr);
  ~DialogLayer() override;
  QWidget* content() const { return m_content; }
  void enter();
  // True while the entrance runs: the content is not yet drawn whole at its full size.
  bool isEntering() const { return m_entering; }

  // The control that had the focus when the dialog showed; it gets the focus back when it closes.
  QWidget* opener() const { return m_opener; }
  // What Enter presses when the focus is not on a button.
  QPushButton* defaultButton() const;
  // Puts the focus where the dialog had it last, or where it takes it when it opens.
  void takeFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QRect contentRect(qreal scale) const;
  // The controls Tab goes through, in the window's tab order.
  QList<QWidget*> tabStops() const;
  void focusFirst();

  QWidget* m_content;
  std::function<void()> m_onOutsideTap;
  qreal m_scale = 1.0;
  QPointer<QWidget> m_opener;
  FocusPlace m_openerPlace;       // where the opener was, to find its successor
  QPointer<QWidget> m_lastFocus;  // inside the dialog
  bool m_opened = false;
  bool m_entering = false;
};

}  // namespace platform
