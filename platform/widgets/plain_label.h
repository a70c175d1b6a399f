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
// the height a layout asks for before the first paint is what the paint then draws. QLabel's own
// cached size hints are left alone.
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

  // How many times the text was laid out: a test's handle on what the cache saves.
  int layoutsMade() const { return m_layoutsMade; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Whether the text is one this label draws itself (see above); QLabel draws the rest.
  bool drawsItself() const;
  // The whole text laid out in lines `lineWidth` wide, as QPainter::drawText lays it out: kept, and
  // made again only when the text, the font or the width differ from the last call.
  const QTextLayout& layoutAt(qreal lineWidth) const;

  mutable std::unique_ptr<QTextLayout> m_layout;
  mutable QString m_laidText;
  mutable QFont m_laidFont;
  mutable qreal m_laidWidth = -1;
  mutable qreal m_laidHeight = 0;  // the bottom of the last line
  mutable int m_layoutsMade = 0;
};

}  // namespace platform
