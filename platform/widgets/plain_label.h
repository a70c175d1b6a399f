#pragma once

#include <QFont>
#include <QLabel>

#include <memory>

class QTextLayout;

namespace platform {

// A label of plain text that keeps its laid-out text from one paint to the next. QLabel draws plain
// text through QPainter::drawText, which lays the text out and shapes it again on every paint: a
// card scrolled into view paints each of its labels, and a wrapped paragraph costs a millisecond
// or more each time. This one lays the text out once and draws the kept lines until something they
// depend on changes (the text, the font, the width it wraps at), looking exactly as QLabel would:
// margins, indent, alignment (an Arabic text is aligned to the right as QLabel aligns it), the
// palette's foreground role, the disabled colours. heightForWidth measures on the same layout, so
// the height a layout asks for before the first paint is what the paint then draws. The size hints
// are QLabel's too, measured at the widths QLabel measures at on layouts of this label's own: a
// text that breaks nowhere there is kept in the lines it ends itself, from which every wider width
// is measured and drawn, and the height of those lines is read from whichever layout was made, not
// from another one. QLabel lays the text out three to five times over for its hints, and shaping it
// is most of what a card's labels cost.
//
// It is a QLabel in every other way: text(), setText, setWordWrap and setAlignment are QLabel's.
// What this does not draw itself it hands to QLabel: rich text, pictures, selectable text, a buddy's
// shortcut, tabs, justified text, an underlined font, and the disabled text of a style that dithers
// or etches it.
class PlainLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);
  ~PlainLabel() override;

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // How many times the text was laid out: a test's handle on what the cache saves.
  int layoutsMade() const { return m_layoutsMade; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The text shown laid out in the lines it ends itself, as the paint draws it when it does not
  // wrap: kept, so that what is measured on it costs the paint nothing.
  const QTextLayout& unwrappedLayout() const;

 private:
  // Whether the text is one this label draws itself (see above); QLabel draws the rest.
  bool drawsItself() const;
  // The text laid out as QPainter::drawText lays it out, in lines `width` wide.
  struct Laid {
    std::unique_ptr<QTextLayout> layout;
    qreal width = -1;
    qreal height = 0;       // the bottom of the last line
    qreal natural = 0;      // the widest line
    qreal fits = 0;         // the least width the text breaks at as it does with no bound
    bool unbroken = false;  // no line was ended by the width: each is one the text ends
  };
  static Laid layOut(const QString& text, const QFont& font, QPaintDevice* device, qreal lineWidth);
  // The whole text laid out in lines `lineWidth` wide: kept, and made again only when the text or
  // the font changes, or for a width the kept layouts do not serve.
  const Laid& layoutAt(qreal lineWidth) const;
  // Lets go of the kept layouts when the text or the font is not theirs.
  void forgetOtherText(const QString& shown, const QFont& f) const;
  // The label's size hint and its minimum, as QLabel measures them; false where QLabel must.
  bool measureHints() const;
  // What the size hints depend on besides the text and the font, to know when they are stale.
  struct HintKey {
    bool wrap = false;
    Qt::Alignment alignment;
    int margin = 0;
    int indent = 0;
    int frameWidth = 0;
    QMargins contents;
    QSize minimum;
    int maximumWidth = 0;
    bool operator==(const HintKey&) const = default;
  };
  HintKey hintKey() const;

  mutable QString m_laidText;  // what the kept layouts lay out
  mutable QFont m_laidFont;
  mutable Laid m_whole;   // in the lines the text ends
  mutable Laid m_broken;  // at a width its lines do not fit in
  mutable bool m_hintsValid = false;
  mutable QString m_hintText;
  mutable QFont m_hintFont;
  mutable HintKey m_hintKey;
  mutable QSize m_sizeHint;
  mutable QSize m_minimumSizeHint;
  mutable int m_layoutsMade = 0;
};

}  // namespace platform
