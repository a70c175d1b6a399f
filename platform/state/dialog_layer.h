#pragma once

#include <QWidget>

#include <functional>

namespace platform {

// A dialog's place in the window: the page behind dimmed (black at 54 %), the content centred over
// it, entering with a fade and a scale from 0.7 to 1 over 300 ms. The content keeps the size it
// asks for: a message appearing in it (a field's "This is required") grows the dialog rather than
// squeezing the fields.
class DialogLayer : public QWidget {
  Q_OBJECT
 public:
  DialogLayer(QWidget* content, std::function<void()> onOutsideTap, QWidget* parent = nullptr);
  QWidget* content() const { return m_content; }
  void enter();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect contentRect(qreal scale) const;
  QWidget* m_content;
  std::function<void()> m_onOutsideTap;
  qreal m_scale = 1.0;
};

}  // namespace platform
