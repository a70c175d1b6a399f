#pragma once

#include <QWidget>

// The waiting spinner: four cubes folding in the accent colour, `size` on each edge (50 by
// default), placed at `alignment` within the space it gets.
class WaitingIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit WaitingIndicator(int size = 50, Qt::Alignment alignment = Qt::AlignCenter,
                            QWidget* parent = nullptr);
  int size() const { return m_size; }

 private:
  int m_size;
};
