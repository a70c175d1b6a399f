/*
 * Paints two endless progress indicators, both driven by a looping QVariantAnimation. An animation
 * step only asks for a repaint; paintEvent works the picture out afresh from the animation's
 * current value, so nothing is carried from one frame to the next. Showing the widget starts the
 * animation and hiding it stops it, so a hidden spinner asks for no repaints.
 */
#include "platform/widgets/spinner.h"

#include <QPainter>
#include <QtMath>

namespace platform {

FoldingCubeSpinner::FoldingCubeSpinner(int edge, QColor color, int cycleMs, QWidget* parent)
    : QWidget(parent), m_edge(edge), m_color(std::move(color)) {
  setObjectName(QStringLiteral("waitingSpinner"));
  setFixedSize(edge, edge);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(1.0);
  m_animation.setDuration(cycleMs);
  m_animation.setLoopCount(-1);
  connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void FoldingCubeSpinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_animation.start();
}

void FoldingCubeSpinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_animation.stop();
}

void FoldingCubeSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal t = m_animation.currentValue().toReal();
  // The four cubes sit in a square turned by 45 degrees; each folds away and back in its quarter
  // of the cycle, one after another around the square.
  const qreal half = m_edge / (2.0 * M_SQRT2);
  // The turned square has sides of 2 * half, so its diagonal is m_edge: an edge of 50 gives a half
  // of about 17.7, and the corners just reach the widget's sides.
  painter.translate(m_edge / 2.0, m_edge / 2.0);
  painter.rotate(45);
  const int order[4] = {0, 1, 3, 2};  // clockwise: top-left, top-right, bottom-right, bottom-left
  for (int i = 0; i < 4; ++i) {
    const int cell = order[i];
    // Each cube runs a tenth of a cycle behind the one before. At t = 0.05 the second cube gets
    // -0.05, which the floor wraps to 0.95.
    qreal phase = t - i * 0.1;
    phase -= std::floor(phase);
    // Visible for most of the cycle, folded away in a short window.
    qreal open = 1.0;
    // Phases 0.175 and 0.825 both give 0.5: half unfolded, half folded.
    if (phase < 0.1)
      open = 0.0;
    else if (phase < 0.25)
      open = (phase - 0.1) / 0.15;
    else if (phase > 0.75 && phase < 0.9)
      open = 1.0 - (phase - 0.75) / 0.15;
    else if (phase >= 0.9)
      open = 0.0;
    const qreal x = (cell % 2 == 0) ? -half : 0;
    const qreal y = (cell / 2 == 0) ? -half : 0;
    QColor colour = m_color;
    colour.setAlphaF(open);
    painter.fillRect(QRectF(x + 1, y + 1, (half - 2), (half - 2) * open), colour);
  }
}

CircularSpinner::CircularSpinner(int edge, QColor color, QWidget* parent)
    : QWidget(parent), m_edge(edge), m_color(std::move(color)) {
  setObjectName(QStringLiteral("circularSpinner"));
  setFixedSize(edge, edge);
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(360.0);
  m_animation.setDuration(1000);
  m_animation.setLoopCount(-1);
  connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CircularSpinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_animation.start();
}

void CircularSpinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_animation.stop();
}

void CircularSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal pen = qMax(1.5, m_edge / 8.0);
  painter.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
  const QRectF arc = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
  // drawArc counts sixteenths of a degree anticlockwise, so the minus turns the arc clockwise: 90
  // degrees gives -1440.
  const int start = int(-m_animation.currentValue().toReal() * 16);
  painter.drawArc(arc, start, 270 * 16);
}

}  // namespace platform
