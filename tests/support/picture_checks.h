#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QLineEdit;
class QWidget;

namespace testing_support {

// The contrast of two colours as the web's accessibility guidelines measure it: 1 for equal
// colours, 21 for black on white. Text is readable from about 4.5 (3 when large or bold).
double contrast(const QColor& a, const QColor& b);

// The colour most of `area` of `picture` is painted in: the background a text stands on.
QColor commonColor(const QImage& picture, const QRect& area);
// The colour within `area` that stands out most from `background`: a text's ink.
QColor inkColor(const QImage& picture, const QRect& area, const QColor& background);

// How readable `text` is where it is drawn: the window it is in is grabbed (so whatever lies under
// it counts), and within the text's rectangle its ink is measured against its background.
double readability(QWidget* text);

// The width a line edit has for its text: its contents less its text margins and the 2 pixels it
// keeps on either side.
int textRoom(QLineEdit* line);

// Whether `area` of `picture` holds a pixel within `tolerance` (per channel) of `color`; pixels
// more transparent than opaque are left out.
bool holdsColor(const QImage& picture, const QRect& area, const QColor& color, int tolerance = 24);

}  // namespace testing_support
