#pragma once

#include "platform/widgets/plain_label.h"

namespace platform {

// One line of plain text that never grows sideways: where the room runs out the line ends in an
// ellipsis, never mid-letter. Its height is the whole line's, laid out as it would be drawn: a line
// that falls back to another font for some of its script (Arabic in an English face) is as high as
// that font's marks need, so the dots under Arabic letters are never cut, however the text is
// elided and before it is first shown. The text is always plain, and drawn from the layout kept
// since the text was last cut.
class ElidedLabel : public PlainLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

  // The whole text; text() is what is shown of it. Change it with setFullText: QLabel::setText
  // would be undone by the next eliding.
  QString fullText() const { return m_full; }
  void setFullText(const QString& text);
  // Whether the line is cut now.
  bool isElided() const { return text() != m_full; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();
  // The height of the whole text's one line in the label's font, fallback fonts included.
  int lineHeight() const;

  QString m_full;
  mutable int m_lineHeight = -1;      // measured when first asked, again when the text or font changes
  mutable int m_advance = -1;         // the whole text's width, measured alike
  mutable qreal m_exactAdvance = -1;  // unrounded, when measured on the kept layout
};

}  // namespace platform
