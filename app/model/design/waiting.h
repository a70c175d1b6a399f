#pragma once

#include <QWidget>

// The waiting spinner: four cubes folding in the accent colour, `size` on each edge (50 by
// default), placed at `alignment` within the space it gets.
class WaitingIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit WaitingIndicator(int size = 50, Qt::Alignment alignment = Qt::AlignCenter,
                            QWidget* parent = nullptr);
  // In `color` rather than the accent: where the accent is too pale to be seen (on a white card).
  WaitingIndicator(int size, const QColor& color);
  int size() const { return m_size; }

 private:
  int m_size;
};
