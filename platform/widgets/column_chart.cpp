#include "platform/widgets/column_chart.h"

#include "platform/tasks/release_in_background.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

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
constexpr double kEdge = 2;        // what an edge's rounding may paint beyond a shape
}  // namespace

// The layout made for one size with the columns grown in, and what a paint reads of it: a frame
// of the growth scales the columns' heights, and everything else stands as it is.
struct ColumnChart::Frame {
  QSizeF size;
  ColumnChartLayout layout;  // the columns at their full height, and their value labels
  QList<double> heights;     // each column's full height
  double categoryWidth = 0;
  QString title;              // cut to its place
  QList<int> shownLabels;     // the category labels drawn, in order
  QList<QRectF> labelBounds;  // their bounds in the widget
  QList<double> tickXs;       // the category ticks' x as drawn, in order, each once
  QRect growing;              // what the growth repaints: the plot and the value labels

  // Column `i` at `growth`, as it was always worked out: its full height times the growth.
  QRectF column(qsizetype i, double growth) const {
    const QRectF& full = layout.columns[i];
    const double height = heights[i] * growth;
    return {full.left(), layout.plot.bottom() - height, full.width(), height};
  }
};

ColumnChart::ColumnChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("columnChart"));
  m_grow.setStartValue(0.0);
  m_grow.setEndValue(1.0);
  m_grow.setDuration(kGrowMs);
  m_grow.setEasingCurve(QEasingCurve::OutCubic);
  connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_growth = value.toDouble();
    // Only the columns move.
    if (m_frame && m_frame->size == QSizeF(size()))
      update(m_frame->growing);
    else
      update();
  });
  // A font added to the application may measure the labels otherwise.
  connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &ColumnChart::relayout);
}

namespace {
// The layout of many labels is as many frees: on a worker.
template <class Frame>
void release(std::shared_ptr<Frame> frame) {
  if (frame && frame->layout.categoryLabels.size() >= ColumnChart::kLayOutOnWorkerFrom)
    releaseInBackground(std::move(frame));
}
}  // namespace

ColumnChart::~ColumnChart() { release(std::move(m_frame)); }

void ColumnChart::relayout() {
  ++m_generation;
  release(std::move(m_frame));
  m_frame.reset();
  update();
}

void ColumnChart::layOutOnWorker(const QSizeF& size) {
  if (m_jobs > 0 && m_jobGeneration == m_generation && m_jobSize == size) return;
  ++m_jobs;
  m_jobGeneration = m_generation;
  m_jobSize = size;
  // Copies of what the layout reads (shared, not copied, until the chart changes them).
  QThreadPool::globalInstance()->start([self = QPointer<ColumnChart>(this), generation = m_generation, size,
                                        title = m_title, points = m_points, angle = m_labelAngle,
                                        titleFont = titleFont(), labelFont = labelFont()] {
    std::shared_ptr<Frame> frame = makeFrame(size, title, points, angle, titleFont, labelFont);
    // Taken on the UI thread, where the chart is looked for.
    QMetaObject::invokeMethod(
        qApp,
        [self, generation, frame = std::move(frame)]() mutable {
          if (self)
            self->takeFrame(generation, std::move(frame));
          else
            release(std::move(frame));
        },
        Qt::QueuedConnection);
  });
}

void ColumnChart::takeFrame(quint64 generation, std::shared_ptr<Frame> frame) {
  --m_jobs;
  // Made for what the chart showed before a change, or laid out here meanwhile.
  if (generation != m_generation || (m_frame && m_frame->size == frame->size)) {
    release(std::move(frame));
    return;
  }
  release(std::move(m_frame));
  m_frame = std::move(frame);
  update();
}

void ColumnChart::setTitle(const QString& title) {
  m_title = title;
  relayout();
}

void ColumnChart::setPoints(QList<ChartPoint> points) {
  m_points = std::move(points);
  relayout();
}

void ColumnChart::setLabelAngle(double degrees) {
  m_labelAngle = degrees;
  relayout();
}

void ColumnChart::setChartStyle(ColumnChartStyle style) {
  m_style = std::move(style);
  relayout();
}

void ColumnChart::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) relayout();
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

const ColumnChart::Frame& ColumnChart::frameFor(const QSizeF& size) const {
  if (!m_frame || m_frame->size != size) {
    release(std::move(m_frame));
    m_frame = makeFrame(size, m_title, m_points, m_labelAngle, titleFont(), labelFont());
  }
  return *m_frame;
}

ColumnChartLayout ColumnChart::layoutFor(const QSizeF& size) const {
  const Frame& frame = frameFor(size);
  ColumnChartLayout layout = frame.layout;
  if (m_growth < 1) {
    layout.valueLabels.clear();
    for (qsizetype i = 0; i < layout.columns.size(); ++i) layout.columns[i] = frame.column(i, m_growth);
  }
  return layout;
}

std::shared_ptr<ColumnChart::Frame> ColumnChart::makeFrame(const QSizeF& size, const QString& title,
                                                           const QList<ChartPoint>& points, double labelAngle,
                                                           const QFont& titleFont, const QFont& labelFont) {
  auto frame = std::make_shared<Frame>();
  frame->size = size;
  ColumnChartLayout& layout = frame->layout;
  const QRectF content = QRectF(QPointF(0, 0), size).adjusted(kPadding, kPadding, -kPadding, -kPadding);
  if (content.width() <= 1 || content.height() <= 1) return frame;
  const QFontMetricsF titleMetrics(titleFont);
  const QFont& labels = labelFont;
  const QFontMetricsF labelMetrics(labels);

  double top = content.top();
  if (!title.isEmpty()) {
    layout.title = QRectF(content.left(), top, content.width(), titleMetrics.height());
    top = layout.title.bottom() + kTitleGap;
  }

  // The value axis: from 0 up to the first round step at or above the highest column.
  double max = 0;
  bool integral = true;
  for (const ChartPoint& point : points) {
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
  const qsizetype count = points.size();
  const double categoryWidth = (right - left) / std::max<qsizetype>(1, count);
  frame->categoryWidth = categoryWidth;

  // Category labels, first placed with their top on y = 0. A label that would overlap the last
  // label kept is left out; the test uses the turned rectangles grown by a pixel, so kept labels
  // never touch.
  QPolygonF lastKept;
  double labelsHeight = 0;
  for (qsizetype i = 0; i < count; ++i) {
    ColumnChartLayout::Label label;
    label.text = points[i].label;
    const double width = labelMetrics.horizontalAdvance(label.text);
    // Level labels are centred under their category; turned ones end (turned up) or start (turned
    // down) under its middle, so they hang below the axis.
    if (labelAngle == 0)
      label.rect = QRectF(-width / 2, 0, width, labelHeight);
    else if (labelAngle < 0)
      label.rect = QRectF(-width, -labelHeight / 2, width, labelHeight);
    else
      label.rect = QRectF(0, -labelHeight / 2, width, labelHeight);
    QTransform turn;
    turn.translate(left + (i + 0.5) * categoryWidth, 0);
    turn.rotate(labelAngle);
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
  for (qsizetype i = 0; i <= count; ++i) {
    layout.categoryTicks.append(left + i * categoryWidth);
    const double at = std::round(layout.categoryTicks.last());
    if (frame->tickXs.isEmpty() || frame->tickXs.last() != at) frame->tickXs.append(at);
  }

  layout.valueFont = labels;
  layout.valueFont.setBold(true);
  const QFontMetricsF valueMetrics(layout.valueFont);
  double lastValueRight = -std::numeric_limits<double>::infinity();
  for (qsizetype i = 0; i < count; ++i) {
    const double value = std::isfinite(points[i].value) ? std::max(0.0, points[i].value) : 0.0;
    const double width = categoryWidth * kColumnShare;
    const double height = value / layout.axisMax * plot.height();
    const QRectF column(left + i * categoryWidth + (categoryWidth - width) / 2, plot.bottom() - height, width,
                        height);
    layout.columns.append(column);
    frame->heights.append(height);
    // A zero column has no inside to carry its value; the axis says 0. Values show once the columns
    // have grown in.
    if (value <= 0) continue;
    // Inside the column at its top; on the axis, over the column, when the column is shorter.
    ColumnChartLayout::ValueLabel valueLabel;
    valueLabel.point = int(i);
    valueLabel.text = valueText(points[i].value);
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

  frame->title = titleMetrics.elidedText(title, Qt::ElideRight, layout.title.width());
  for (qsizetype i = 0; i < count; ++i) {
    if (!layout.categoryLabels[i].shown) continue;
    frame->shownLabels.append(int(i));
    frame->labelBounds.append(layout.categoryLabels[i].box.boundingRect());
  }
  QRectF growing = plot;
  for (const ColumnChartLayout::ValueLabel& label : std::as_const(layout.valueLabels))
    growing = growing.united(label.rect);
  frame->growing = growing.toAlignedRect().adjusted(-kEdge, -kEdge, kEdge, kEdge);
  return frame;
}

void ColumnChart::paintEvent(QPaintEvent* event) {
  const QSizeF now(size());
  if ((!m_frame || m_frame->size != now) && m_points.size() >= kLayOutOnWorkerFrom) {
    layOutOnWorker(now);
    return;
  }
  const Frame& frame = frameFor(now);
  const ColumnChartLayout& layout = frame.layout;
  if (layout.plot.isEmpty()) return;
  QPainter painter(this);
  const QRectF& plot = layout.plot;
  // Only what meets the area repainted is drawn; the rest would be clipped away.
  const QRectF area = QRectF(event->rect()).adjusted(-kEdge, -kEdge, kEdge, kEdge);

  if (!layout.title.isEmpty() && layout.title.intersects(area)) {
    painter.setFont(titleFont());
    painter.setPen(m_style.titleColor);
    painter.drawText(layout.title, Qt::AlignCenter | Qt::TextSingleLine, frame.title);
  }

  painter.setPen(m_style.gridColor);
  for (qsizetype k = 1; k < layout.ticks.size(); ++k) {
    const double y = std::round(layout.tickLabels[k].center().y());
    painter.drawLine(QPointF(plot.left() + 1, y), QPointF(plot.right(), y));
  }

  const QColor background = m_style.valueBackground.isValid() ? m_style.valueBackground : m_style.column;
  const qsizetype count = layout.columns.size();
  if (count > 0 && area.top() <= plot.bottom() && area.bottom() >= plot.top()) {
    // The columns under the area, by their categories.
    const auto at = [&](double x) {
      return std::clamp<qsizetype>(qsizetype(std::floor((x - plot.left()) / frame.categoryWidth)), 0, count);
    };
    const qsizetype last = std::min(count, at(area.right()) + 1);
    for (qsizetype i = at(area.left()); i < last; ++i) {
      const QRectF column = frame.column(i, m_growth);
      if (column.height() > 0 && column.intersects(area)) painter.fillRect(column, m_style.column);
    }
  }

  painter.setPen(m_style.axisColor);
  painter.drawLine(plot.topLeft(), plot.bottomLeft());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  if (area.top() <= plot.bottom() + kTickLength && area.bottom() >= plot.bottom()) {
    const auto from = std::lower_bound(frame.tickXs.cbegin(), frame.tickXs.cend(), area.left());
    const auto to = std::upper_bound(from, frame.tickXs.cend(), area.right());
    for (auto x = from; x != to; ++x)
      painter.drawLine(QPointF(*x, plot.bottom()), QPointF(*x, plot.bottom() + kTickLength));
  }

  painter.setFont(labelFont());
  painter.setPen(m_style.labelColor);
  for (qsizetype k = 0; k < layout.ticks.size(); ++k)
    painter.drawText(layout.tickLabels[k], Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     valueText(layout.ticks[k]));
  for (qsizetype k = 0; k < frame.shownLabels.size(); ++k) {
    if (!frame.labelBounds[k].intersects(area)) continue;
    const ColumnChartLayout::Label& label = layout.categoryLabels[frame.shownLabels[k]];
    painter.save();
    painter.setTransform(label.transform, true);
    painter.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    painter.restore();
  }

  if (m_growth < 1) return;
  painter.setFont(layout.valueFont);
  for (const ColumnChartLayout::ValueLabel& label : layout.valueLabels) {
    if (!label.rect.intersects(area)) continue;
    painter.fillRect(label.rect, background);
    painter.setPen(m_style.valueText);
    painter.drawText(label.rect, Qt::AlignCenter | Qt::TextSingleLine, label.text);
  }
}

}  // namespace platform
