/*
 * Builds a finished chart card in its constructor: it reads the theme in force, fills in the
 * style, turns each row into a point and hands the result to the platform's column chart. The rows
 * and the two reading functions are not kept, so later changes to them do not reach the card.
 */
#include "model/design/chart.h"

#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcChart, "velmora.chart")

namespace {
// The chart's point of a row; a failing caller function gives an empty label or a zero column.
platform::ChartPoint pointOf(const ChartRow& row, const std::function<QString(const ChartRow&)>& xValue,
                             const std::function<double(const ChartRow&)>& yValue) {
  platform::ChartPoint point;
  // An empty function falls back on the row's own label or count. The label is read first: if
  // xValue throws, yValue is not called and the point keeps both defaults; if yValue throws, the
  // label already read stays.
  try {
    point.label = xValue ? xValue(row) : row.first;
    point.value = yValue ? yValue(row) : row.second;
  } catch (const std::exception& e) {
    qCWarning(lcChart) << "A chart row could not be read:" << e.what();
  }
  return point;
}
}  // namespace

ChartDesign::ChartDesign(const QString& title, const QList<ChartRow>& rows,
                         const std::function<QString(const ChartRow&)>& xValue,
                         const std::function<double(const ChartRow&)>& yValue, double labelAngle,
                         QWidget* parent)
    : QFrame(parent), m_chart(new platform::ColumnChart(this)) {
  setObjectName(QStringLiteral("chartDesign"));
  const bool dark = isDarkModeInForce();
  setFrameShape(QFrame::NoFrame);
  // A child widget paints the Window colour of its palette only with this on; without it the card
  // colour set below would not show.
  setAutoFillBackground(true);
  QPalette card = palette();
  card.setColor(QPalette::Window, dark ? AppColors::darkSurface() : QColor(Qt::white));
  setPalette(card);

  platform::ColumnChartStyle style;
  style.column = AppColors::accent();
  style.valueBackground = AppColors::accent();
  style.valueText = Qt::black;
  const TextStyle titleStyle = fontStyle15Bold();
  style.titleFont = titleStyle.font;
  style.titleColor = titleStyle.color;
  QFont labels;
  labels.setFamilies(appFontFamilies());
  labels.setPixelSize(12);
  style.labelFont = labels;
  style.labelColor = dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x42, 0x42, 0x42);
  style.axisColor = QColor::fromRgba(AppColors::kGrey);
  style.gridColor = dark ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xE6, 0xE6, 0xE6);
  m_chart->setChartStyle(style);

  QList<platform::ChartPoint> points;
  points.reserve(rows.size());
  for (const ChartRow& row : rows) points.append(pointOf(row, xValue, yValue));
  m_chart->setTitle(title);
  m_chart->setPoints(points);
  m_chart->setLabelAngle(labelAngle);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(m_chart);
}

QList<ChartRow> ChartDesign::entriesOf(const QMap<QString, int>& counts) {
  QList<ChartRow> rows;
  rows.reserve(counts.size());
  // A QMap is walked in key order, so the columns come sorted by label, not by count: b=2 and a=5
  // give a, then b.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) rows.append({it.key(), it.value()});
  return rows;
}
