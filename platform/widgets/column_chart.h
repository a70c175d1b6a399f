#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QTransform>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace platform {

// One category of the chart and the height of its column (negative values draw as 0).
struct ChartPoint {
  QString label;
  double value = 0;
};

struct ColumnChartStyle {
  QColor column = QColor(0x42, 0x85, 0xF4);
  QColor valueText = Qt::black;
  QColor valueBackground;  // the column's colour when not valid
  QFont titleFont;         // the widget's font, bold, when left as it is
  QColor titleColor = Qt::black;
  QFont labelFont;  // axis labels; the widget's font when left as it is. Value labels use it in bold.
  QColor labelColor = QColor(0x42, 0x42, 0x42);
  QColor axisColor = QColor(0x9E, 0x9E, 0x9E);
  QColor gridColor = QColor(0xE6, 0xE6, 0xE6);
};

// Where everything of the chart goes for a given size: what paintEvent draws, and what tests read.
struct ColumnChartLayout {
  struct Label {
    QString text;
    QRectF rect;           // the text's rectangle in the label's own frame
    QTransform transform;  // from that frame to the widget: the turn and the place
    QPolygonF box;         // rect through transform: what may overlap a neighbour
    bool shown = true;
  };
  struct ValueLabel {
    int point = 0;  // the index of its column
    QString text;
    QRectF rect;
  };
  QRectF title;
  QRectF plot;  // inside the axes: the value axis on its left edge, the category axis on its bottom
  double axisMax = 0;
  double tickStep = 0;
  QList<double> ticks;          // values on the value axis, from 0
  QList<QRectF> tickLabels;     // their labels, beside the axis
  QList<double> categoryTicks;  // x of the ticks between categories, both ends included
  QList<QRectF> columns;        // at the present growth; empty rects for zero values
  QList<Label> categoryLabels;
  QList<ValueLabel> valueLabels;  // once the columns have grown in; none on a zero column
  QFont valueFont;
};

// A column chart painted with QPainter: the title centred above, a value axis with round steps on
// the left, one category per point along the bottom with labels between the ticks, turned by the
// label angle, and a label that would overlap the one before it left out. One series of columns,
// each 0.7 of its category's width, with its value inside it in bold. The columns grow in over
// 1500 ms when the chart is first shown. No legend; 10 of padding. All text is plain text.
//
// The layout is made once for a size and kept until the size, the points, the title, the label
// angle, the style or the fonts change: a frame of the growth only scales the kept columns, and a
// paint draws only what meets the area it repaints, so neither measures a label again. The layout
// of a chart of many points (kLayOutOnWorkerFrom or more) is made on a worker for its paint: the
// chart shows once it has come, its columns as far grown as the time since it was shown says.
class ColumnChart : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kGrowMs = 1500;
  static constexpr int kPadding = 10;
  static constexpr double kColumnShare = 0.7;
  static constexpr int kLayOutOnWorkerFrom = 200;

  explicit ColumnChart(QWidget* parent = nullptr);
  ~ColumnChart() override;

  void setTitle(const QString& title);
  QString title() const { return m_title; }
  void setPoints(QList<ChartPoint> points);
  const QList<ChartPoint>& points() const { return m_points; }
  // In degrees: 0 is level, negative turns the labels up to the right (-80 for long labels).
  void setLabelAngle(double degrees);
  double labelAngle() const { return m_labelAngle; }
  void setChartStyle(ColumnChartStyle style);
  const ColumnChartStyle& chartStyle() const { return m_style; }

  // From 0 to 1 while the columns grow in.
  double growth() const { return m_growth; }
  bool isGrowing() const { return m_grow.state() == QAbstractAnimation::Running; }
  // Ends the grow animation at once (or skips it, before the chart is shown).
  void finishAnimation();

  // Made here and now when none is kept for the size.
  ColumnChartLayout chartLayout() const { return layoutFor(QSizeF(size())); }
  ColumnChartLayout layoutFor(const QSizeF& size) const;
  // Whether a layout is being made on a worker.
  bool isLayingOut() const { return m_jobs > 0; }

  // The step between value-axis ticks: 1, 2 or 5 times a power of ten, giving about `intervals`
  // intervals up to `max`; whole numbers only when `integral`.
  static double niceStep(double max, int intervals, bool integral);
  static QString valueText(double value);

  QSize sizeHint() const override { return {420, 320}; }
  QSize minimumSizeHint() const override { return {160, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Frame;
  QFont titleFont() const;
  QFont labelFont() const;
  // The layout kept for `size`, made when there is none for it.
  const Frame& frameFor(const QSizeF& size) const;
  static std::shared_ptr<Frame> makeFrame(const QSizeF& size, const QString& title,
                                          const QList<ChartPoint>& points, double labelAngle,
                                          const QFont& titleFont, const QFont& labelFont);
  // Drops the kept layout and repaints.
  void relayout();
  void layOutOnWorker(const QSizeF& size);
  void takeFrame(quint64 generation, std::shared_ptr<Frame> frame);

  QString m_title;
  QList<ChartPoint> m_points;
  double m_labelAngle = 0;
  ColumnChartStyle m_style;
  QVariantAnimation m_grow;
  double m_growth = 0;
  bool m_grownOnce = false;
  mutable std::shared_ptr<Frame> m_frame;
  quint64 m_generation = 0;  // of the inputs of the layout, counted up by every change
  int m_jobs = 0;            // layouts being made on workers
  quint64 m_jobGeneration = 0;
  QSizeF m_jobSize;
};

}  // namespace platform
