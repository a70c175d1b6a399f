#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace platform {

// A code of a fixed number of characters, typed into a row of one-character boxes, centred (the
// e-mail code check).
//
// - Typing a character puts it in the box (in place of the one there) and moves the focus to the
//   next box; after the last box the focus leaves the field.
// - Backspace moves the focus back to the box before: in a box holding a character it empties that
//   box first; in an empty box it empties the box before. In the first box it empties it and stays.
//   Delete empties the box and stays; the arrows, Home and End move.
// - A paste (the keyboard's paste, or "Paste" in a box's menu) spreads the characters of the pasted
//   text over the boxes from the first, as many as there are boxes.
// - Each time characters are entered and then every box holds one, completed() hands over the
//   characters joined in order. Changes before that, and Backspace, are not reported.
//
// Control characters (a line break pasted along with a code) take no box. Object names of the
// boxes: "codeBox0" to "codeBox<length - 1>".
class CodeField : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    int length = 5;
    int boxWidth = 40;
    int boxHeight = 48;
    int gap = 8;  // after each box
    QColor outline = Qt::black;
    QColor text = Qt::black;
    Qt::InputMethodHints hints = Qt::ImhDigitsOnly;  // the keyboard an input method offers
  };

  explicit CodeField(QWidget* parent = nullptr) : CodeField(Options{}, parent) {}
  explicit CodeField(Options options, QWidget* parent = nullptr);

  int length() const { return int(m_boxes.size()); }
  QLineEdit* box(int index) const { return m_boxes.value(index); }
  // The boxes' characters joined in order; an empty box adds nothing.
  QString code() const;
  bool isComplete() const;

  // As a paste into the field does.
  void paste(const QString& text);
  // Focuses the first empty box, or the last box when every box holds a character.
  void focusFirstEmpty();

 signals:
  void completed(const QString& code);

 private:
  class Box;
  friend class Box;
  // Puts the characters of `text` into the boxes from `index` on, moves the focus past them and
  // reports a completed code.
  void enter(int index, const QString& text);
  void backspace(int index);
  void focusBox(int index);

  QList<QLineEdit*> m_boxes;
};

}  // namespace platform
