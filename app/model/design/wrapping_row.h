#pragma once

#include <QWidget>

class QBoxLayout;

// Controls side by side while the row is wide enough for all of them at their narrowest, one under
// the other when it is not (a narrow window): none of them is cut to keep them on one line.
class WrappingRow : public QWidget {
  Q_OBJECT
 public:
  explicit WrappingRow(int spacing = 10, QWidget* parent = nullptr);

  void addWidget(QWidget* widget, int stretch = 0);
  // Space at the end of the row while it is one line.
  void addStretch(int stretch = 1);
  bool isWrapped() const;

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int oneLineWidth() const;
  QBoxLayout* m_layout;
};
