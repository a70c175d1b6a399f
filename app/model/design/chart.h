#pragma once

#include "platform/widgets/column_chart.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <utility>

// A (label, count) row of a chart, as the entries of a QMap<QString, int> come.
using ChartRow = std::pair<QString, int>;

// The chart card of the reports: a column chart of `rows` in their order, one column per row,
// labelled by xValue(row) and as high as yValue(row), with labels turned by `labelAngle` degrees
// (-80 for long labels). Columns in the accent colour with their values in bold on it; the title
// in the text style of the mode; the card white, or the dark surface in dark mode, with 10 of
// padding. Colours are taken when the card is built: screens build a new card after a mode change.
class ChartDesign : public QFrame {
  Q_OBJECT
 public:
  ChartDesign(const QString& title, const QList<ChartRow>& rows,
              const std::function<QString(const ChartRow&)>& xValue,
              const std::function<double(const ChartRow&)>& yValue, double labelAngle = 0,
              QWidget* parent = nullptr);

  // The entries of a map, in its order, for `rows`.
  static QList<ChartRow> entriesOf(const QMap<QString, int>& counts);

  platform::ColumnChart* chart() const { return m_chart; }

 private:
  platform::ColumnChart* m_chart;
};
