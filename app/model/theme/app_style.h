#pragma once

#include "model/theme/shared_palette_style.h"

#include <QColor>
#include <QIcon>

// The application's style: Fusion with the shared palette (see SharedPaletteStyle) and the theme's
// own looks:
// - input fields (line and text edits with a frame) filled and outlined with a radius of 10 (a
//   widget's "fieldRadius" property for another), 3 wide while focused, red while its
//   "validationError" property is true, grey while disabled, their text 5 pixels from the top and
//   bottom and 12 (20 on the dark theme) from the sides;
// - check boxes drawn whole, 16 pixels with a radius of 3, the ticked one in the accent with a
//   tick of its own;
// - the cards' rounded surface;
// - scroll areas that show what is behind them (their viewport and the widget they scroll);
// - on the dark theme, dark scroll bars 12 wide with a grey handle and no arrow buttons.
//
// These were a style sheet for the whole program. Every widget then went through the style sheet's
// style as it was polished and painted, whether a rule named it or not: each label of each card of
// a list, most of what a card cost to build. A widget with a style sheet of its own starts from
// these looks where its sheet says nothing, as it did from the program's sheet.
class AppStyle : public SharedPaletteStyle {
 public:
  struct Look {
    bool dark = false;
    QColor fieldFill;
    QColor accent;
    QColor errorBorder;
    QColor surface;      // the cards
    QColor checkBorder;  // an unticked box's outline
    int fieldPaddingX = 12;
  };
  static Look lookFor(bool dark);

  explicit AppStyle(const Look& look);

  const Look& look() const { return m_look; }

  using SharedPaletteStyle::polish;
  void polish(QWidget* widget) override;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;

 private:
  // The outline a field is drawn with in `state`: its width and colour.
  struct Outline {
    int width = 1;
    QColor color;
  };
  Outline outlineOf(const QStyleOption& option, const QWidget* widget) const;
  void drawField(const QStyleOption& option, QPainter* painter, const QWidget* widget) const;
  void drawCheckBox(const QStyleOption& option, QPainter* painter) const;
  void drawDarkScrollBar(const QStyleOptionComplex& option, QPainter* painter, const QWidget* widget) const;

  Look m_look;
  QIcon m_tick;  // the ticked box's tick, drawn at the box's size (kept with the style, not past it)
};
