#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace platform {

// Four small cubes folding in turn, one cycle every `cycleMs`. It animates only while shown.
class FoldingCubeSpinner : public QWidget {
  Q_OBJECT
 public:
  explicit FoldingCubeSpinner(int edge = 50, QColor color = QColor(0xF1, 0xCC, 0xB3), int cycleMs = 2400,
                              QWidget* parent = nullptr);
  int edge() const { return m_edge; }
  int cycleMs() const { return m_animation.duration(); }
  QSize sizeHint() const override { return {m_edge, m_edge}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int m_edge;
  QColor m_color;
  QVariantAnimation m_animation;
};

// A spinning arc, as small progress inside a button.
class CircularSpinner : public QWidget {
  Q_OBJECT
 public:
  explicit CircularSpinner(int edge = 16, QColor color = Qt::black, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {m_edge, m_edge}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int m_edge;
  QColor m_color;
  QVariantAnimation m_animation;
};

}  // namespace platform
