/*
 * Builds the text styles as fresh values on each call, nearly all through style(), which skips the
 * font settings it is given no value for. The colours that follow the mode are read from
 * isDarkModeInForce() at that moment. A style already applied to a widget therefore keeps its
 * colour when the theme changes, until the getter is called and applied again.
 */
#include "model/theme/apptextstyle.h"

#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include <QApplication>
#include <QWidget>

namespace {
// size 0 leaves the size of the context; weight -1 leaves the weight unset.
TextStyle style(int pixelSize, int weight, QColor color, qreal letterSpacing = 0) {
  QFont font;
  font.setFamilies(appFontFamilies());
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  if (weight > 0) font.setWeight(QFont::Weight(weight));
  if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return {font, color};
}

QColor byMode() { return isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black); }
}  // namespace

void TextStyle::applyTo(QWidget* widget) const {
  widget->setFont(font);
  // Starts from the widget's current palette so that its other roles survive. Labels, text fields
  // and buttons read different roles for their text, hence the three; setting a role without a
  // group also covers the disabled state.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  widget->setPalette(palette);
}

QStringList appFontFamilies() {
  return {QStringLiteral("Ubuntu"), QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")};
}

QFont headerFont(int pixelSize) {
  QFont font;
  // The display face comes first, and the text families follow for machines or characters it does
  // not cover.
  QStringList families{QStringLiteral("Knewave")};
  families << appFontFamilies();
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Black);
  return font;
}

TextStyle fontStyleDefault() { return style(15, 700, Qt::black); }
TextStyle fontStyleDefaultBold() { return style(0, 700, byMode()); }
TextStyle fontStyle15() { return style(15, -1, byMode()); }
TextStyle fontStyle15Bold() { return style(15, 700, byMode()); }
TextStyle fontStyle15Grey() { return style(15, -1, QColor::fromRgba(AppColors::kGrey)); }
TextStyle fontStyle15ButtonRed() { return style(15, 700, Qt::white); }
TextStyle fontStyle14Button() { return style(14, 700, Qt::black); }
TextStyle fontStyle13W500() { return style(13, 500, byMode()); }
TextStyle fontStyle16TextField() {
  return style(16, -1, isDarkModeInForce() ? QColor(Qt::white) : QColor(Qt::black));
}
TextStyle fontStyle18() { return style(18, -1, byMode()); }
TextStyle fontStyle18bold() { return style(18, 700, byMode()); }
// Weight 700, with a colour that follows the mode; the Black variant below has the same font but
// stays black on both themes.
TextStyle fontStyle20w500() { return style(20, 700, byMode()); }
TextStyle fontStyle20w500Black() { return style(20, 700, Qt::black); }
TextStyle fontStyleForAppbar() { return style(20, 700, byMode(), 1); }
TextStyle fontStyleForLabel() { return style(13, -1, AppColors::accent()); }
TextStyle fontStyleForLabelFloating() { return style(15, 700, AppColors::accent()); }
TextStyle fontStyleForError() { return style(13, 700, AppColors::destructiveRed()); }
