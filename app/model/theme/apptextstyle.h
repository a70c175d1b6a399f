#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// A named text style: font (family, pixel size, weight, spacing) and colour. Each getter builds a new
// style when read, so colours that go by mode follow the theme in force at that moment.
struct TextStyle {
  QFont font;
  QColor color;

  // Sets the widget's font and its text colour.
  void applyTo(QWidget* widget) const;
};

// The families, in order of preference: Ubuntu where the machine has it, else Noto Sans, with Noto
// Sans Arabic for Arabic text.
QStringList appFontFamilies();
// The display face of the sign-in and sign-up headers: Knewave where the machine has it, else the
// bold face of the text family.
QFont headerFont(int pixelSize);

TextStyle fontStyleDefault();
TextStyle fontStyleDefaultBold();
TextStyle fontStyle15();
TextStyle fontStyle15Bold();
TextStyle fontStyle15Grey();
TextStyle fontStyle15ButtonRed();
TextStyle fontStyle14Button();
TextStyle fontStyle13W500();
TextStyle fontStyle16TextField();
TextStyle fontStyle18();
TextStyle fontStyle18bold();
TextStyle fontStyle20w500();
TextStyle fontStyle20w500Black();
TextStyle fontStyleForAppbar();
TextStyle fontStyleForLabel();
TextStyle fontStyleForLabelFloating();
TextStyle fontStyleForError();
