#include "platform/widgets/column_chart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr double kTitleGap = 8;    // under the title
constexpr double kAxisGap = 6;     // between the value axis and its labels
constexpr double kTickLength = 5;  // category ticks, below the axis
constexpr double kLabelGap = 6;    // between the category axis and its labels
constexpr int kIntervals = 5;      // about this many steps up the value axis
}  // namespace

ColumnChart::ColumnChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("columnChart"));
  m_grow.setStartValue(0.0);
  m_grow.setEndValue(1.0);
  m_grow.setDuration(kGrowMs);
  m_grow.setEasingCurve(QEasingCurve::OutCubic);
  connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_growth = value.toDouble();
    update();
  });
}

void ColumnChart::setTitle(const QString& title) {
  m_title = title;
  update();
}

void ColumnChart::setPoints(QList<ChartPoint> points) {
  m_points = std::move(points);
  update();
}

void ColumnChart::setLabelAngle(double degrees) {
  m_labelAngle = degrees;
  update();
}

void ColumnChart::setChartStyle(ColumnChartStyle style) {
  m_style = std::move(style);
  update();
}

void ColumnChart::finishAnimation() {
  m_grownOnce = true;
  if (m_grow.state() != QAbstractAnimation::Stopped) m_grow.setCurrentTime(m_grow.duration());
  m_grow.stop();
  m_growth = 1;
  update();
}

void ColumnChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_grownOnce) return;
  m_grownOnce = true;
  m_grow.start();
}

QFont ColumnChart::titleFont() const {
  if (m_style.titleFont.resolveMask() != 0) return m_style.titleFont;
  QFont bold = font();
  bold.setBold(true);
  return bold;
}

QFont ColumnChart::labelFont() const {
  return m_style.labelFont.resolveMask() != 0 ? m_style.labelFont : font();
}

double ColumnChart::niceStep(double max, int intervals, bool integral) {
  if (!(max > 0) || !std::isfinite(max)) return 1;
  const double raw = max / std::max(1, intervals);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double residual = raw / magnitude;
  const double nice = residual <= 1 + 1e-9 ? 1 : residual <= 2 + 1e-9 ? 2 : residual <= 5 + 1e-9 ? 5 : 10;
  const double step = nice * magnitude;
  return integral ? std::max(1.0, std::round(step)) : step;
}

QString ColumnChart::valueText(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
    return QString::number(qint64(value));
  return QString::number(value, 'g', 6);
}

ColumnChartLayout ColumnChart::layoutFor(const QSizeF& size) const {
  ColumnChartLayout layout;
  const QRectF content = QRectF(QPointF(0, 0), size).adjusted(kPadding, kPadding, -kPadding, -kPadding);
  if (content.width() <= 1 || content.height() <= 1) return layout;
  const QFontMetricsF titleMetrics(titleFont());
  const QFont labels = labelFont();
  const QFontMetricsF labelMetrics(labels);

  double top = content.top();
  if (!m_title.isEmpty()) {
    layout.title = QRectF(content.left(), top, content.width(), titleMetrics.height());
    top = layout.title.bottom() + kTitleGap;
  }

  // The value axis: from 0 up to the first round step at or above the highest column.
  double max = 0;
  bool integral = true;
  for (const ChartPoint& point : m_points) {
    const double value = std::isfinite(point.value) ? std::max(0.0, point.value) : 0.0;
    max = std::max(max, value);
    integral = integral && value == std::floor(value);
  }
  layout.tickStep = niceStep(max, kIntervals, integral);
  layout.axisMax =
      max > 0 ? std::ceil(max / layout.tickStep - 1e-9) * layout.tickStep : kIntervals * layout.tickStep;
  double tickWidth = 0;
  for (int k = 0; k * layout.tickStep <= layout.axisMax * (1 + 1e-9); ++k) {
    layout.ticks.append(k * layout.tickStep);
    tickWidth = std::max(tickWidth, labelMetrics.horizontalAdvance(valueText(layout.ticks.last())));
  }

  const double labelHeight = labelMetrics.height();
  const double left = std::round(content.left() + tickWidth + kAxisGap);
  const double right = std::round(content.right()) - 1;
  const double plotTop = std::round(top + labelHeight / 2);
  const qsizetype count = m_points.size();
  const double categoryWidth = (right - left) / std::max<qsizetype>(1, count);

  // Category labels, first placed with their top on y = 0. A label that would overlap the last
  // label kept is left out; the test uses the turned rectangles grown by a pixel, so kept labels
  // never touch.
  QPolygonF lastKept;
  double labelsHeight = 0;
  for (qsizetype i = 0; i < count; ++i) {
    ColumnChartLayout::Label label;
    label.text = m_points[i].label;
    const double width = labelMetrics.horizontalAdvance(label.text);
    // Level labels are centred under their category; turned ones end (turned up) or start (turned
    // down) under its middle, so they hang below the axis.
    if (m_labelAngle == 0)
      label.rect = QRectF(-width / 2, 0, width, labelHeight);
    else if (m_labelAngle < 0)
      label.rect = QRectF(-width, -labelHeight / 2, width, labelHeight);
    else
      label.rect = QRectF(0, -labelHeight / 2, width, labelHeight);
    QTransform turn;
    turn.translate(left + (i + 0.5) * categoryWidth, 0);
    turn.rotate(m_labelAngle);
    // Moved up to y = 0, and in from the sides when it would stick out of the chart (the labels
    // of the first and last categories).
    const QRectF bounds = turn.map(QPolygonF(label.rect)).boundingRect();
    double shift = 0;
    if (bounds.left() < content.left())
      shift = content.left() - bounds.left();
    else if (bounds.right() > content.right())
      shift = std::max(content.right() - bounds.right(), content.left() - bounds.left());
    label.transform = turn * QTransform::fromTranslate(shift, -bounds.top());
    label.box = label.transform.map(QPolygonF(label.rect));
    const QPolygonF reach = label.transform.map(QPolygonF(label.rect.adjusted(-1, -1, 1, 1)));
    label.shown = lastKept.isEmpty() || !reach.intersects(lastKept);
    if (label.shown) {
      lastKept = reach;
      labelsHeight = std::max(labelsHeight, label.box.boundingRect().height());
    }
    layout.categoryLabels.append(label);
  }
  // Long turned labels take at most half of the chart's height; beyond that they are cut off.
  const double below =
      std::min(labelsHeight > 0 ? labelsHeight + kLabelGap : kTickLength, (content.bottom() - plotTop) / 2);
  const double axisY = std::round(content.bottom() - below);
  layout.plot = QRectF(QPointF(left, plotTop), QPointF(right, std::max(plotTop + 1, axisY)));
  const QRectF& plot = layout.plot;
  for (ColumnChartLayout::Label& label : layout.categoryLabels) {
    label.transform = label.transform * QTransform::fromTranslate(0, plot.bottom() + kLabelGap);
    label.box = label.transform.map(QPolygonF(label.rect));
  }

  for (const double tick : std::as_const(layout.ticks)) {
    const double y = plot.bottom() - tick / layout.axisMax * plot.height();
    layout.tickLabels.append(QRectF(content.left(), y - labelHeight / 2, tickWidth, labelHeight));
  }
  for (qsizetype i = 0; i <= count; ++i) layout.categoryTicks.append(left + i * categoryWidth);

  layout.valueFont = labels;
  layout.valueFont.setBold(true);
  const QFontMetricsF valueMetrics(layout.valueFont);
  double lastValueRight = -std::numeric_limits<double>::infinity();
  for (qsizetype i = 0; i < count; ++i) {
    const double value = std::isfinite(m_points[i].value) ? std::max(0.0, m_points[i].value) : 0.0;
    const double width = categoryWidth * kColumnShare;
    const double height = value / layout.axisMax * plot.height() * m_growth;
    const QRectF column(left + i * categoryWidth + (categoryWidth - width) / 2, plot.bottom() - height, width,
                        height);
    layout.columns.append(column);
    // A zero column has no inside to carry its value; the axis says 0.
    if (m_growth < 1 || value <= 0) continue;
    // Inside the column at its top; on the axis, over the column, when the column is shorter.
    ColumnChartLayout::ValueLabel valueLabel;
    valueLabel.point = int(i);
    valueLabel.text = valueText(m_points[i].value);
    // As wide as the column allows, with some air round the text; left out when it would overlap
    // the value before it, as narrow columns crowd them.
    const double text = valueMetrics.horizontalAdvance(valueLabel.text);
    const QSizeF box(std::clamp(width, text + 2, text + 8), valueMetrics.height() + 2);
    const double y = std::min(column.top() + 2, plot.bottom() - box.height());
    valueLabel.rect = QRectF(QPointF(column.center().x() - box.width() / 2, y), box);
    if (valueLabel.rect.left() < lastValueRight + 1) continue;
    lastValueRight = valueLabel.rect.right();
    layout.valueLabels.append(valueLabel);
  }
  return layout;
}

void ColumnChart::paintEvent(QPaintEvent*) {
  const ColumnChartLayout layout = chartLayout();
  if (layout.plot.isEmpty()) return;
  QPainter painter(this);
  const QRectF& plot = layout.plot;

  if (!layout.title.isEmpty()) {
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(m_style.titleColor);
    const QString title = QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, layout.title.width());
    painter.drawText(layout.title, Qt::AlignCenter | Qt::TextSingleLine, title);
  }

  painter.setPen(m_style.gridColor);
  for (qsizetype k = 1; k < layout.ticks.size(); ++k) {
    const double y = std::round(layout.tickLabels[k].center().y());
    painter.drawLine(QPointF(plot.left() + 1, y), QPointF(plot.right(), y));
  }

  const QColor background = m_style.valueBackground.isValid() ? m_style.valueBackground : m_style.column;
  for (const QRectF& column : layout.columns)
    if (column.height() > 0) painter.fillRect(column, m_style.column);

  painter.setPen(m_style.axisColor);
  painter.drawLine(plot.topLeft(), plot.bottomLeft());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  for (const double x : layout.categoryTicks) {
    const double at = std::round(x);
    painter.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + kTickLength));
  }

  painter.setFont(labelFont());
  painter.setPen(m_style.labelColor);
  for (qsizetype k = 0; k < layout.ticks.size(); ++k)
    painter.drawText(layout.tickLabels[k], Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     valueText(layout.ticks[k]));
  for (const ColumnChartLayout::Label& label : layout.categoryLabels) {
    if (!label.shown) continue;
    painter.save();
    painter.setTransform(label.transform, true);
    painter.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    painter.restore();
  }

  painter.setFont(layout.valueFont);
  for (const ColumnChartLayout::ValueLabel& label : layout.valueLabels) {
    painter.fillRect(label.rect, background);
    painter.setPen(m_style.valueText);
    painter.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
  }
}

}  // namespace platform
