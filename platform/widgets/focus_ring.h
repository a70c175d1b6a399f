#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QList>
#include <QPointer>

namespace platform {

// Shows which control has the keyboard focus: a rounded outline around it, for every control that
// does not show its focus itself (buttons, tappable cards and rows, check boxes, tabs). Text
// fields, which thicken their outline, and lists, which mark their current row, are left alone.
// One ring serves the whole application: it follows the focus from control to control, moves and
// clips with the control (inside a scrolling page too) and hides while no such control has focus.
//
// It shows for the keyboard only: a control focused by a click shows no ring, nor does the focus
// given back after a click (a dialog closed with the mouse); the next key shows it again. It lies
// above the control's neighbours and containers (in the nearest scrolled view, else the window),
// so that no container clips a part of it, and takes the shape of its control: round around a
// round button, following the corners of the others.
//
// Object name: "focusRing".
class FocusRing : public QFocusFrame {
  Q_OBJECT
 public:
  // Installs the ring once for the application (later calls only set the colour).
  static FocusRing* install(const QColor& color);
  static FocusRing* instance();

  void setColor(const QColor& color);
  QColor color() const { return m_color; }
  // Whether `widget` shows its focus itself, so that the ring leaves it alone.
  static bool showsItsOwnFocus(const QWidget* widget);
  // The control the ring is around now, null while it shows none.
  QWidget* shownAround() const;
  // The corner radius of `control`, which the ring follows outside it; a radius of half the
  // control's height or more makes the ring round (pill-shaped on a wide control).
  static void setCornerRadius(QWidget* control, int radius);
  static void setRound(QWidget* control);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit FocusRing(const QColor& color);
  void follow(QWidget* now);
  QColor m_color;
  friend class FocusRingWatch;
};

// Makes Tab go through the focusable controls of `parts` in that order, each part's controls in
// the order they sit in the part: the reading order of a screen built from pieces at different
// times (a page's bar, its body rebuilt later, its bottom bar).
void setReadingOrder(const QList<QWidget*>& parts);

}  // namespace platform
