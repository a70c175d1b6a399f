#pragma once

#include <QPlainTextEdit>

#include <optional>

namespace platform {

// A wrapping text field that grows with its text, up to `maxLines` (without limit when none), then
// scrolls. Enter ends the editing (Shift+Enter starts a new line).
class GrowingTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit GrowingTextEdit(std::optional<int> maxLines = std::nullopt, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void submitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitHeight();
  int heightFor(int lines) const;
  std::optional<int> m_maxLines;
};

}  // namespace platform
