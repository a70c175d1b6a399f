#pragma once

#include <QHash>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

class QImage;
class QStyleOptionSlider;

// The application's style: Fusion, drawing every control with one palette for each set of colours,
// and leaving the showing of the focus to the focus ring (but for the current item of a list).
//
// Fusion keeps what it draws of header sections, push buttons, combo and spin boxes and sliders in
// the application's pixmap cache, under keys that name the identity of the palette drawn with
// (QPalette::cacheKey), not its colours. Every widget under a style sheet or a palette of its own
// has a palette of a new identity, so each visit of a page drew its headers and buttons again and
// kept them again under new keys, about 0.1 MiB a visit of a table, until the cache's 10 MiB were
// full. Drawn with the one palette of their colours, the controls of the next visit find the
// pictures of the last.
class SharedPaletteStyle : public QProxyStyle {
 public:
  SharedPaletteStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

  // The palette that every palette with the colours of `palette` is drawn with, in the colour group
  // of `palette`.
  QPalette shared(const QPalette& palette) const;

 private:
  class Swap;
  // A scroll bar: its groove from a picture kept for its size and state, the rest drawn over it.
  void drawScrollBar(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const;
  // Whether every pixel of `image` (premultiplied) covers what is under it.
  static bool isOpaque(const QImage& image);
  // Whether `widget` draws the style's focus frame to mark its current item (a list, a table).
  static bool marksCurrentItem(const QWidget* widget);

  // One per set of colours drawn with: a few (the two themes, disabled and red texts).
  mutable QList<QPalette> m_palettes;
  // A palette's identity, as drawn with before, and its index in m_palettes. Identities are never
  // reused, and a page's go with it: forgotten all together when there are many.
  mutable QHash<qint64, qsizetype> m_known;
};
