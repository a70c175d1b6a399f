/*
 * Checks the column chart twice over: by the geometry it reports in its layout, and by the pixels
 * it paints into a grabbed image. ChartUnderTest builds a chart that is not yet shown, with known
 * colours, font and size. A test then usually ends the growth animation, reads the layout and
 * looks in the image where the layout says something should be. Tests of repainting compare a
 * chart with a past against a fresh one, or a part of the picture against the whole. The last
 * tests cover ChartDesign, the card that turns rows into chart points and takes its look from the
 * app's colours.
 */
#include "app_fixture.h"
#include "test_paths.h"

#include "model/design/chart.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/router.h"
#include "platform/widgets/column_chart.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using platform::ChartPoint;
using platform::ColumnChart;
using platform::ColumnChartLayout;

using testing_support::picturePath;

namespace {
// Colours no antialiased text produces, so a pixel of one of them was drawn by what has it.
platform::ColumnChartStyle fixedStyle() {
  // Fields left out here keep their defaults. The title font is one of them, so the title follows
  // the widget's own font, which textIsPlain depends on when it measures the title.
  platform::ColumnChartStyle style;
  style.column = QColor(0x20, 0xA0, 0x40);
  style.valueText = Qt::black;
  style.titleColor = QColor(0x10, 0x10, 0x60);
  // The tests measure text with this same font, so family and pixel size are fixed to make those
  // widths match what the chart lays out.
  QFont labels;
  labels.setFamily(QStringLiteral("Noto Sans"));
  labels.setPixelSize(12);
  style.labelFont = labels;
  style.labelColor = Qt::black;
  style.axisColor = QColor(0xD0, 0x20, 0x20);
  style.gridColor = QColor(0x20, 0x20, 0xD0);
  return style;
}

// One value for all points gives columns of equal height, which leaves the labels as the thing
// that varies.
QList<ChartPoint> pointsOf(const QStringList& labels, double value = 5) {
  QList<ChartPoint> points;
  for (const QString& label : labels) points.append({label, value});
  return points;
}

// Values cycle from 1 to 9 (i = 8 gives 9, i = 9 gives 1 again), so no column is empty. The stem
// tells two sets of points apart.
QList<ChartPoint> manyPoints(int count, const QString& stem) {
  QList<ChartPoint> points;
  for (int i = 0; i < count; ++i)
    points.append({QStringLiteral("%1 %2 of Basra").arg(stem).arg(i), double(1 + i % 9)});
  return points;
}

QStringList longLabels(int count) {
  QStringList labels;
  for (int i = 0; i < count; ++i) labels << QStringLiteral("Representative number %1").arg(i);
  return labels;
}

// Labels that do not fit stay in the list with shown false, so they are counted here rather than
// found by a shorter list.
int hiddenCount(const ColumnChartLayout& layout) {
  return int(std::count_if(layout.categoryLabels.cbegin(), layout.categoryLabels.cend(),
                           [](const ColumnChartLayout::Label& label) { return !label.shown; }));
}

// True when some pixel of `area` (clipped to the image) is `colour`.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour) {
  // An area wholly outside the image clips to an empty rectangle whose bottom is above its top.
  // The loops then do not run and the answer is false.
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// The left- and rightmost columns of `area` with a pixel other than `background`.
std::pair<int, int> inkSpan(const QImage& image, const QRect& area, const QColor& background) {
  // The start values lie outside the image, so an area of pure background returns left greater
  // than right: {600, -1} for an image 600 wide. Callers check the order of the two to learn that
  // something was drawn.
  int left = image.width(), right = -1;
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      if (image.pixelColor(x, y) != background) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

// Every member of two layouts, compared.
void compareLayouts(const ColumnChartLayout& got, const ColumnChartLayout& want) {
  // A failed QCOMPARE returns from this function alone. The caller carries on with its next line,
  // though the test is already marked as failed.
  QCOMPARE(got.title, want.title);
  QCOMPARE(got.plot, want.plot);
  QCOMPARE(got.axisMax, want.axisMax);
  QCOMPARE(got.tickStep, want.tickStep);
  QCOMPARE(got.ticks, want.ticks);
  QCOMPARE(got.tickLabels, want.tickLabels);
  QCOMPARE(got.categoryTicks, want.categoryTicks);
  QCOMPARE(got.columns, want.columns);
  QCOMPARE(got.valueFont, want.valueFont);
  // Sizes are compared before the loop because a mismatch returns here, which keeps the indexing
  // below within both lists.
  QCOMPARE(got.categoryLabels.size(), want.categoryLabels.size());
  for (qsizetype i = 0; i < want.categoryLabels.size(); ++i) {
    QCOMPARE(got.categoryLabels[i].text, want.categoryLabels[i].text);
    QCOMPARE(got.categoryLabels[i].rect, want.categoryLabels[i].rect);
    QCOMPARE(got.categoryLabels[i].transform, want.categoryLabels[i].transform);
    QCOMPARE(got.categoryLabels[i].shown, want.categoryLabels[i].shown);
  }
  QCOMPARE(got.valueLabels.size(), want.valueLabels.size());
  for (qsizetype i = 0; i < want.valueLabels.size(); ++i) {
    QCOMPARE(got.valueLabels[i].point, want.valueLabels[i].point);
    QCOMPARE(got.valueLabels[i].text, want.valueLabels[i].text);
    QCOMPARE(got.valueLabels[i].rect, want.valueLabels[i].rect);
  }
}

// The chart starts hidden and with its columns at height zero. Tests that need columns or value
// labels call finishAnimation first; tests of category labels can read the layout straight away.
struct ChartUnderTest {
  explicit ChartUnderTest(QList<ChartPoint> points, double angle = 0, QSize size = {600, 400}) {
    chart.setChartStyle(fixedStyle());
    chart.setTitle(QStringLiteral("Visits"));
    chart.setPoints(std::move(points));
    chart.setLabelAngle(angle);
    chart.resize(size);
  }
  ColumnChart chart;
};
}  // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestChart : public QObject {
  Q_OBJECT
 private slots:
  void emptyChartHasTitleAndAxesOnly();
  void valueAxisSteps_data();
  void valueAxisSteps();
  void overlappingLabelsHide_data();
  void overlappingLabelsHide();
  void turningLabelsKeepsMoreOfThem();
  void labelsSitBetweenTicks_data();
  void labelsSitBetweenTicks();
  void columnsProportionalWhenGrown();
  void columnsGrowInOnceShown();
  void changeAfterPaintLaysOutAgain_data();
  void changeAfterPaintLaysOutAgain();
  void partOfChartPaintsAsWhole_data();
  void partOfChartPaintsAsWhole();
  void manyPointsLaidOutOnWorker();
  void textIsPlain();
  void chartDesignFollowsRows();
  void chartDesignInBothModes();
};

void TestChart::emptyChartHasTitleAndAxesOnly() {
  ChartUnderTest t({});
  t.chart.finishAnimation();
  const ColumnChartLayout layout = t.chart.chartLayout();
  QVERIFY(layout.columns.isEmpty());
  QVERIFY(layout.categoryLabels.isEmpty());
  QVERIFY(layout.valueLabels.isEmpty());
  QCOMPARE(layout.ticks, QList<double>({0, 1, 2, 3, 4, 5}));
  // The default chart is 600 by 400, so padding leaves 580 by 380. The bounds allow for the title
  // and the axis labels without fixing their exact size, which depends on the font.
  QVERIFY(layout.plot.width() > 400 && layout.plot.height() > 250);
  // Padding of 10 all round.
  QCOMPARE(layout.title.top(), 10.0);
  QCOMPARE(layout.tickLabels.first().left(), 10.0);

  const QImage image = t.chart.grab().toImage();
  // Pixel (2, 2) lies inside the padding of 10, where nothing is drawn, so it gives the background
  // whatever the palette is.
  const QColor background = image.pixelColor(2, 2);
  const QRectF plot = layout.plot;
  const int midY = int(plot.center().y());
  const int midX = int(plot.center().x());
  // The probes are three pixels across because the plot's edges need not fall on whole pixels.
  // Half height is 2.5 on an axis from 0 to 5, between two ticks.
  QVERIFY(hasColour(image, QRect(int(plot.left()) - 1, midY, 3, 1), fixedStyle().axisColor));
  QVERIFY(hasColour(image, QRect(midX, int(plot.bottom()) - 1, 1, 3), fixedStyle().axisColor));
  QVERIFY(!hasColour(image, image.rect(), fixedStyle().column));
  // The title is drawn, centred over the chart.
  const auto [left, right] = inkSpan(image, layout.title.toRect(), background);
  QVERIFY(right > left);
  // Glyphs do not fill their advance width exactly, so the middle of the ink may be a few pixels
  // off the middle of the chart.
  QVERIFY(std::abs((left + right) / 2 - image.width() / 2) <= 3);
  // The value axis has its labels, left of it.
  const auto [tickLeft, tickRight] = inkSpan(image, layout.tickLabels.last().toRect(), background);
  // Without any ink tickRight would be -1 and pass the second condition, so the first one is
  // needed to prove that a label was drawn.
  QVERIFY(tickRight >= tickLeft && tickRight < plot.left());
}

// In these rows the axis ends at the first multiple of the step that reaches the largest value,
// and has at most five steps. For 68 the step is 20 and the end 80.
void TestChart::valueAxisSteps_data() {
  QTest::addColumn<QList<double>>("values");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("axisMax");
  // With nothing above zero to scale by, the axis falls back to 0 to 5, which keeps it from having
  // no length.
  QTest::newRow("no rows") << QList<double>{} << 1.0 << 5.0;
  QTest::newRow("all zero") << QList<double>{0, 0} << 1.0 << 5.0;
  QTest::newRow("one") << QList<double>{1} << 1.0 << 1.0;
  QTest::newRow("seven") << QList<double>{3, 7} << 2.0 << 8.0;
  QTest::newRow("twelve") << QList<double>{12} << 5.0 << 15.0;
  QTest::newRow("forty") << QList<double>{40, 12} << 10.0 << 40.0;
  QTest::newRow("sixty-eight") << QList<double>{68} << 20.0 << 80.0;
  QTest::newRow("hundred") << QList<double>{100} << 20.0 << 100.0;
  QTest::newRow("thousands") << QList<double>{4321} << 1000.0 << 5000.0;
  QTest::newRow("fraction") << QList<double>{0.8} << 0.2 << 0.8;
  // A step of 0.5 would need six steps to reach 3, so the expected step is 1.
  QTest::newRow("fraction above two") << QList<double>{2.6} << 1.0 << 3.0;
  QTest::newRow("negative drawn as zero") << QList<double>{-5, 4} << 1.0 << 4.0;
}

void TestChart::valueAxisSteps() {
  QFETCH(QList<double>, values);
  QFETCH(double, step);
  QFETCH(double, axisMax);
  QList<ChartPoint> points;
  for (const double value : values) points.append({QStringLiteral("x"), value});
  ChartUnderTest t(points);
  t.chart.finishAnimation();
  const ColumnChartLayout layout = t.chart.chartLayout();
  QCOMPARE(layout.tickStep, step);
  QCOMPARE(layout.axisMax, axisMax);
  // One tick more than there are steps, for the tick at zero: 15 / 5 = 3 steps give 0, 5, 10 and
  // 15. Rounding keeps a quotient such as 0.8 / 0.2 from losing a step to floating-point error.
  QCOMPARE(layout.ticks.size(), qsizetype(std::llround(axisMax / step)) + 1);
  QCOMPARE(layout.ticks.last(), axisMax);
  // The tick labels are evenly spaced from the axis up to the top of the plot.
  QCOMPARE(layout.tickLabels.first().center().y(), layout.plot.bottom());
  QCOMPARE(layout.tickLabels.last().center().y(), layout.plot.top());
}

// Whether labels fit depends on the room per category. With 20 points that is at most 580 / 20 =
// 29 pixels: too little for a long text lying level, enough for one turned nearly upright.
void TestChart::overlappingLabelsHide_data() {
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<double>("angle");
  QTest::addColumn<bool>("someHidden");
  QTest::newRow("short, level") << QStringList{"A1", "B2", "C3", "D4", "E5", "F6"} << 0.0 << false;
  QTest::newRow("long, level") << longLabels(20) << 0.0 << true;
  QTest::newRow("long, turned -80") << longLabels(20) << -80.0 << false;
  // Forty points leave at most 14.5 pixels each. Measured across text at 45 degrees that is about
  // 10 pixels, less than a line of the 12 pixel font takes.
  QTest::newRow("long, turned 45, crowded") << longLabels(40) << 45.0 << true;
  // Even nearly upright text is too thick here, with less than 5 pixels per category.
  QTest::newRow("very many, turned -80") << longLabels(120) << -80.0 << true;
  QTest::newRow("one long") << longLabels(1) << 0.0 << false;
}

void TestChart::overlappingLabelsHide() {
  QFETCH(QStringList, labels);
  QFETCH(double, angle);
  QFETCH(bool, someHidden);
  ChartUnderTest t(pointsOf(labels), angle);
  const ColumnChartLayout layout = t.chart.chartLayout();
  QCOMPARE(layout.categoryLabels.size(), labels.size());
  QCOMPARE(hiddenCount(layout) > 0, someHidden);
  // The first label has to be kept, as it sets lastKept before the loop meets a hidden label and
  // reads through that pointer.
  QVERIFY(layout.categoryLabels.first().shown);
  // No two labels kept overlap; each label left out would have overlapped the one kept before it.
  const ColumnChartLayout::Label* lastKept = nullptr;
  for (const ColumnChartLayout::Label& label : layout.categoryLabels) {
    // Within the chart's padding, the first and last labels moved in when they would stick out.
    QVERIFY(label.box.boundingRect().left() >= ColumnChart::kPadding - 1e-6);
    QVERIFY(label.box.boundingRect().right() <= t.chart.width() - ColumnChart::kPadding + 1e-6);
    if (label.shown) {
      // The turned boxes are compared, not their bounding rectangles: two slanted labels side by
      // side can have bounding rectangles that overlap while the texts stay clear of each other.
      if (lastKept) QVERIFY(!label.box.intersects(lastKept->box));
      lastKept = &label;
    } else {
      // A looser test than the one for kept labels: bounding rectangles with a pixel of margin, so
      // a label left out for nearly touching its neighbour also counts.
      const QRectF grown = lastKept->box.boundingRect().adjusted(-1, -1, 1, 1);
      QVERIFY(label.box.boundingRect().intersects(grown));
    }
  }
  // The turned boxes are the text's own size.
  const QFontMetricsF metrics(fixedStyle().labelFont);
  // rect is the text before turning and transform does the turning, so the width equals the plain
  // text width at any angle.
  QCOMPARE(layout.categoryLabels.last().rect.width(), metrics.horizontalAdvance(labels.last()));
}

void TestChart::turningLabelsKeepsMoreOfThem() {
  ChartUnderTest level(pointsOf(longLabels(60)), 0);
  ChartUnderTest turned(pointsOf(longLabels(60)), -80);
  const int hiddenLevel = hiddenCount(level.chart.chartLayout());
  const int hiddenTurned = hiddenCount(turned.chart.chartLayout());
  // Sixty categories share at most 580 pixels, under 10 each, so one level label covers several
  // categories and fewer than 20 can stay.
  QVERIFY(hiddenLevel > 40);
  QVERIFY(hiddenTurned < hiddenLevel);
  // Turned labels take room under the axis: the plot is shorter.
  QVERIFY(turned.chart.chartLayout().plot.height() < level.chart.chartLayout().plot.height());
  // Value labels are absent from the layout while the columns have no height, so growth is
  // finished before they are read.
  level.chart.finishAnimation();
  turned.chart.finishAnimation();
  // Values crowded by narrow columns are left out rather than drawn over each other.
  const QList<ColumnChartLayout::ValueLabel> values = level.chart.chartLayout().valueLabels;
  // The list must not be empty, or the loop below would pass without comparing anything. Fewer
  // than 60 shows that some values were left out.
  QVERIFY(!values.isEmpty() && values.size() < 60);
  for (qsizetype i = 1; i < values.size(); ++i) QVERIFY(values[i].rect.left() > values[i - 1].rect.right());
  QVERIFY(level.chart.grab().save(picturePath("chart-labels-level.png")));
  QVERIFY(turned.chart.grab().save(picturePath("chart-labels-turned.png")));
}

void TestChart::labelsSitBetweenTicks_data() {
  QTest::addColumn<double>("angle");
  QTest::newRow("level") << 0.0;
  QTest::newRow("turned up") << -80.0;
  QTest::newRow("turned down") << 30.0;
}

void TestChart::labelsSitBetweenTicks() {
  QFETCH(double, angle);
  ChartUnderTest t(pointsOf({"Cairo", "Giza", "Alexandria", "Aswan", "Luxor"}), angle);
  t.chart.finishAnimation();
  const ColumnChartLayout layout = t.chart.chartLayout();
  // Ticks bound the categories, so five points have six of them, and category i lies between ticks
  // i and i + 1.
  QCOMPARE(layout.categoryTicks.size(), 6);
  QCOMPARE(layout.categoryTicks.first(), layout.plot.left());
  QCOMPARE(layout.categoryTicks.last(), layout.plot.right());
  for (int i = 0; i < 5; ++i) {
    const double from = layout.categoryTicks[i];
    const double to = layout.categoryTicks[i + 1];
    const double middle = (from + to) / 2;
    const ColumnChartLayout::Label& label = layout.categoryLabels[i];
    QVERIFY(label.shown);
    const QRectF box = label.box.boundingRect();
    QVERIFY(box.top() >= layout.plot.bottom());  // under the axis
    // The text's anchor (its middle when level, its end or start when turned) is the category's middle.
    const QPointF anchor = label.transform.map(QPointF(angle == 0  ? label.rect.center().x()
                                                       : angle < 0 ? label.rect.right()
                                                                   : label.rect.left(),
                                                       label.rect.center().y()));
    // Text turned up ends at the axis and text turned down starts there, so that end is what must
    // line up with the category. Half a pixel is allowed for placement.
    QVERIFY2(std::abs(anchor.x() - middle) < 0.5, qPrintable(QString::number(anchor.x() - middle)));
    // Each column is 0.7 of its category and centred in it.
    const QRectF column = layout.columns[i];
    QVERIFY(std::abs(column.width() - 0.7 * (to - from)) < 1e-6);
    QVERIFY(std::abs(column.center().x() - middle) < 1e-6);
  }
}

void TestChart::columnsProportionalWhenGrown() {
  ChartUnderTest t({{"A", 3}, {"B", 6}, {"C", 12}, {"D", 0}}, 0, {500, 350});
  t.chart.finishAnimation();
  const ColumnChartLayout layout = t.chart.chartLayout();
  // The largest value is 12, so the step is 5 and the axis ends at 15. The column for 12 is then
  // 12 / 15 = 0.8 of the plot, and those for 6 and 3 are a half and a quarter of it.
  QCOMPARE(layout.axisMax, 15.0);
  const QList<QRectF>& columns = layout.columns;
  QCOMPARE(columns.size(), 4);
  QVERIFY(std::abs(columns[2].height() - 0.8 * layout.plot.height()) < 1e-6);
  QVERIFY(std::abs(columns[1].height() / columns[2].height() - 0.5) < 1e-9);
  QVERIFY(std::abs(columns[0].height() / columns[2].height() - 0.25) < 1e-9);
  // A zero value keeps its place in the list with no height, so columns[i] still belongs to point
  // i.
  QCOMPARE(columns[3].height(), 0.0);
  for (const QRectF& column : columns) QCOMPARE(column.bottom(), layout.plot.bottom());

  const QImage image = t.chart.grab().toImage();
  const QColor colour = fixedStyle().column;
  for (int i = 0; i < 3; ++i) {
    // Three pixels above the bottom stays clear of the axis line.
    QCOMPARE(image.pixelColor(int(columns[i].center().x()), int(columns[i].bottom()) - 3), colour);
    // Just above the column there is no column colour.
    QVERIFY(image.pixelColor(int(columns[i].left()) + 1, int(columns[i].top()) - 3) != colour);
  }
  // The whole height over the zero column is searched, stopping short of the axis, so even a
  // sliver of column colour would fail.
  QVERIFY(!hasColour(image,
                     QRect(int(columns[3].left()), int(layout.plot.top()), int(columns[3].width()),
                           int(layout.plot.height()) - 1),
                     colour));

  // Each value inside its column, in bold on the column's colour.
  QVERIFY(layout.valueFont.bold());
  QCOMPARE(layout.valueLabels.size(), 3);  // none on the zero column
  const QStringList texts{"3", "6", "12"};
  for (int i = 0; i < 3; ++i) {
    // Zero columns have no value label, so a position in this list need not be the position of the
    // point; the label carries the point's index itself.
    QCOMPARE(layout.valueLabels[i].point, i);
    QCOMPARE(layout.valueLabels[i].text, texts[i]);
    QVERIFY(std::abs(layout.valueLabels[i].rect.center().x() - columns[i].center().x()) < 1e-6);
    QVERIFY(layout.valueLabels[i].rect.bottom() <= layout.plot.bottom());
  }
  for (int i = 0; i < 3; ++i) {
    const QRectF label = layout.valueLabels[i].rect;
    // This must hold even for the shortest column, which is 3 / 15 = 0.2 of the plot height.
    QVERIFY(columns[i].contains(label));
    // The corner of the label's rectangle is clear of the digits, so a backing in any other colour
    // would show here.
    QCOMPARE(image.pixelColor(int(label.left()) + 1, int(label.top()) + 1), colour);
  }
}

void TestChart::columnsGrowInOnceShown() {
  QCOMPARE(ColumnChart::kGrowMs, 1500);
  ChartUnderTest t({{"A", 4}, {"B", 8}});
  // Growth runs from 0 to 1 and scales the column heights, so before the first show there are no
  // visible columns and no values.
  QCOMPARE(t.chart.growth(), 0.0);
  QCOMPARE(t.chart.chartLayout().columns[1].height(), 0.0);
  QVERIFY(t.chart.chartLayout().valueLabels.isEmpty());
  t.chart.show();
  // Started by the first show; the time only moves on in the event loop.
  QVERIFY(t.chart.isGrowing());
  QCOMPARE(t.chart.growth(), 0.0);
  // The limit is far above the 1500 ms of the animation so that a slow machine does not fail the
  // test.
  QTRY_VERIFY_WITH_TIMEOUT(!t.chart.isGrowing(), 10000);
  QCOMPARE(t.chart.growth(), 1.0);
  QCOMPARE(t.chart.chartLayout().valueLabels.size(), 2);
  // Shown again, the columns stay grown.
  t.chart.hide();
  t.chart.show();
  QVERIFY(!t.chart.isGrowing());
  QCOMPARE(t.chart.growth(), 1.0);

  // A chart finished before it is shown never animates.
  ChartUnderTest skipped({{"A", 4}});
  skipped.chart.finishAnimation();
  skipped.chart.show();
  QVERIFY(!skipped.chart.isGrowing());
  QVERIFY(skipped.chart.chartLayout().columns[0].height() > 0);
}

// What a chart is given after it has been painted (and laid out for its size) shows as on a chart
// given it from the start.
using ChartChange = std::function<void(ColumnChart&)>;
// addColumn and QFETCH keep table values by their meta type, so the function type has to be
// declared before it can be a column.
Q_DECLARE_METATYPE(ChartChange)

void TestChart::changeAfterPaintLaysOutAgain_data() {
  QTest::addColumn<ChartChange>("change");
  QTest::newRow("points") << ChartChange([](ColumnChart& chart) {
    // The number of points, the largest value and the label widths all differ from the first set,
    // so an old layout could not pass for the new one.
    chart.setPoints({{"Basra", 40}, {"Maysan", 3}, {"Baghdad, Rusafa", 17}, {"Najaf", 0}, {"Karbala", 9}});
  });
  QTest::newRow("fewer points") << ChartChange([](ColumnChart& chart) { chart.setPoints({{"Basra", 2}}); });
  QTest::newRow("no title") << ChartChange([](ColumnChart& chart) { chart.setTitle({}); });
  QTest::newRow("longer title") << ChartChange([](ColumnChart& chart) {
    chart.setTitle(QStringLiteral("Visits of the representatives of the zone by region, last six months"));
  });
  QTest::newRow("label angle") << ChartChange([](ColumnChart& chart) { chart.setLabelAngle(-80); });
  QTest::newRow("label font") << ChartChange([](ColumnChart& chart) {
    // The style is copied, altered and set back whole, which leaves its other fields as they were.
    platform::ColumnChartStyle style = chart.chartStyle();
    style.labelFont.setPixelSize(20);
    chart.setChartStyle(style);
  });
  QTest::newRow("widget font") << ChartChange([](ColumnChart& chart) {
    platform::ColumnChartStyle style = chart.chartStyle();
    style.labelFont = QFont();  // the widget's own, and the title's from it
    style.titleFont = QFont();
    chart.setChartStyle(style);
    QFont large = chart.font();
    large.setPixelSize(22);
    chart.setFont(large);
  });
  QTest::newRow("size") << ChartChange([](ColumnChart& chart) { chart.resize(420, 520); });
}

void TestChart::changeAfterPaintLaysOutAgain() {
  QFETCH(ChartChange, change);
  const QList<ChartPoint> first{{"Cairo", 4}, {"Giza", 12}, {"Alexandria", 7}, {"Aswan", 1}};
  ChartUnderTest painted(first);
  painted.chart.finishAnimation();
  (void)painted.chart.grab();
  // Read at a size of its own as well: that is not the one it paints at.
  (void)painted.chart.layoutFor(QSizeF(300, 200));
  (void)painted.chart.grab();
  // By now the chart has painted at its own size and been asked for a layout at 300 by 200, so a
  // result kept from either would show up in the comparison below.
  change(painted.chart);

  ChartUnderTest fresh(first);
  // Growth is finished before the change, as on the painted chart. Both charts thus go through the
  // same states and differ just in having been painted.
  fresh.chart.finishAnimation();
  change(fresh.chart);
  QCOMPARE(painted.chart.size(), fresh.chart.size());
  compareLayouts(painted.chart.chartLayout(), fresh.chart.chartLayout());
  QCOMPARE(painted.chart.grab().toImage(), fresh.chart.grab().toImage());
}

// A repaint of a part of the chart (a scroll of the page shows a strip of it, the growth repaints
// the plot) draws that part as a paint of the whole does.
void TestChart::partOfChartPaintsAsWhole_data() {
  // The parts are in pixels of the default 600 by 400 chart and are meant to cut through labels
  // and columns, not to fit around them.
  QTest::addColumn<double>("angle");
  QTest::addColumn<int>("count");
  QTest::addColumn<QRect>("part");
  QTest::newRow("labels' strip, turned") << -80.0 << 40 << QRect(0, 300, 600, 100);
  QTest::newRow("thin strip across the labels' ends, turned") << -80.0 << 40 << QRect(0, 381, 600, 3);
  QTest::newRow("top strip") << -80.0 << 40 << QRect(0, 0, 600, 70);
  QTest::newRow("band of columns") << 0.0 << 12 << QRect(137, 0, 61, 400);
  QTest::newRow("corner of a label, level") << 0.0 << 12 << QRect(90, 370, 23, 11);
  // 700 categories in at most 580 pixels leave each under 0.83 of a pixel, and its column under
  // 0.6, so the result hangs on how fractions of a pixel are drawn.
  QTest::newRow("many narrow columns") << -80.0 << 700 << QRect(211, 40, 97, 360);
}

void TestChart::partOfChartPaintsAsWhole() {
  QFETCH(double, angle);
  QFETCH(int, count);
  QFETCH(QRect, part);
  ChartUnderTest t(manyPoints(count, QStringLiteral("Region")), angle);
  t.chart.finishAnimation();
  (void)t.chart.grab();  // the layout of many points is made on a worker for the paint
  // Both pictures must come from a finished layout. If the worker ended between the two grabs, the
  // whole would lack the columns that the part has.
  QTRY_VERIFY(!t.chart.isLayingOut());
  const QImage whole = t.chart.grab().toImage();
  // A grab of a part has its origin at the part's corner, so it is compared with the same
  // rectangle cut out of the whole.
  QCOMPARE(t.chart.grab(part).toImage(), whole.copy(part));
}

// The layout of many points comes from a worker; one made for points the chart no longer has is
// dropped.
void TestChart::manyPointsLaidOutOnWorker() {
  ChartUnderTest t(manyPoints(600, QStringLiteral("Region")), -80);
  t.chart.finishAnimation();
  const QImage waiting = t.chart.grab().toImage();
  QVERIFY(t.chart.isLayingOut());
  // Growth is already finished and no value is zero, so missing columns can only mean that the
  // paint did not wait for the layout.
  QVERIFY(!hasColour(waiting, waiting.rect(), fixedStyle().column));
  // The points change while the worker still has the first 600. The next grab asks for a layout of
  // the new 900, and a late result for the old ones must not take its place.
  t.chart.setPoints(manyPoints(900, QStringLiteral("Item")));
  (void)t.chart.grab();
  QTRY_VERIFY(!t.chart.isLayingOut());

  ChartUnderTest fresh(manyPoints(900, QStringLiteral("Item")), -80);
  fresh.chart.finishAnimation();
  // chartLayout gives the fresh chart its full layout at once. No event loop runs before that
  // chart is grabbed below, so its picture relies on the layout having been read here first.
  compareLayouts(t.chart.chartLayout(), fresh.chart.chartLayout());
  const QImage shown = t.chart.grab().toImage();
  QVERIFY(hasColour(shown, shown.rect(), fixedStyle().column));
  QCOMPARE(shown, fresh.chart.grab().toImage());
}

void TestChart::textIsPlain() {
  const QString markup = QStringLiteral("<b>Cairo</b> &amp; <i>Giza</i>");
  // A width of 700 gives the single label room for its full text, so the measured ink is not cut
  // short.
  ChartUnderTest t({{markup, 7}}, 0, {700, 300});
  t.chart.setTitle(QStringLiteral("<h1>Visits</h1>"));
  t.chart.finishAnimation();
  const ColumnChartLayout layout = t.chart.chartLayout();
  QCOMPARE(layout.categoryLabels[0].text, markup);
  QCOMPARE(layout.valueLabels[0].text, QStringLiteral("7"));
  // What is painted is as wide as the markup written out, which rendered rich text would not be.
  const QImage image = t.chart.grab().toImage();
  const QColor background = image.pixelColor(2, 2);
  const QRect labelArea = layout.categoryLabels[0].box.boundingRect().toAlignedRect();
  const auto [left, right] = inkSpan(image, labelArea, background);
  const double written = QFontMetricsF(fixedStyle().labelFont).horizontalAdvance(markup);
  // Read as rich text this would be just "Cairo & Giza", far narrower than the 3 pixels of
  // tolerance could hide.
  QVERIFY2(std::abs((right - left + 1) - written) <= 3,
           qPrintable(QStringLiteral("%1 vs %2").arg(right - left + 1).arg(written)));
  const auto [titleLeft, titleRight] = inkSpan(image, layout.title.toAlignedRect(), background);
  // The style sets no title font, so the expected one is rebuilt here as the widget's font in
  // bold.
  QFont titleFont = t.chart.font();
  titleFont.setBold(true);
  const double titleWritten = QFontMetricsF(titleFont).horizontalAdvance(QStringLiteral("<h1>Visits</h1>"));
  QVERIFY(std::abs((titleRight - titleLeft + 1) - titleWritten) <= 3);
}

void TestChart::chartDesignFollowsRows() {
  // The rows keep the order given; xValue and yValue read them.
  const QList<ChartRow> rows{{"Giza", 7}, {"Alexandria", 2}, {"Cairo", 12}};
  // Both readers alter what they read, so the checks below prove they were used: "Giza" becomes
  // "GIZA" and 12 becomes 24.
  ChartDesign card(
      "Visits", rows, [](const ChartRow& row) { return row.first.toUpper(); },
      [](const ChartRow& row) { return double(row.second * 2); }, -80);
  platform::ColumnChart* chart = card.chart();
  QCOMPARE(chart->title(), QStringLiteral("Visits"));
  QCOMPARE(chart->labelAngle(), -80.0);
  QCOMPARE(chart->points().size(), 3);
  QCOMPARE(chart->points()[0].label, QStringLiteral("GIZA"));
  QCOMPARE(chart->points()[2].label, QStringLiteral("CAIRO"));
  QCOMPARE(chart->points()[2].value, 24.0);
  // A map's entries come in its order.
  const QMap<QString, int> counts{{"Luxor", 1}, {"Aswan", 5}};
  // QMap sorts by key, so Aswan comes before Luxor although it was listed second.
  const QList<ChartRow> entries = ChartDesign::entriesOf(counts);
  QCOMPARE(entries, QList<ChartRow>({{"Aswan", 5}, {"Luxor", 1}}));
  // A row that cannot be read is an empty column, not a failure.
  ChartDesign failing(
      "Visits", rows, [](const ChartRow& row) { return row.first; },
      [](const ChartRow& row) -> double {
        if (row.first == "Cairo") throw std::runtime_error("bad row");
        return row.second;
      });
  // Cairo is the third row. Its reader throws, its value becomes 0, and the rows before it keep
  // theirs.
  QCOMPARE(failing.chart()->points()[2].value, 0.0);
  QCOMPARE(failing.chart()->points()[0].value, 7.0);
}

void TestChart::chartDesignInBothModes() {
  QMap<QString, int> counts;
  const QStringList names{"Dr. Nadia Hassan", "Dr. Omar El-Sayed", "Dr. Ahmed Fawzy", "Dr. Bassem Nour",
                          "Dr. Émile Girgis", "Dr. Mona Adel",     "Dr. Sara Kamal",  "Dr. Youssef Samir"};
  // Gives 1, 8, 2, 9, 3, 10, 4, 11: uneven heights and no zero, so every column has a pixel to
  // test.
  for (int i = 0; i < names.size(); ++i) counts[names[i]] = (i * 7) % 13 + 1;
  for (const bool dark : {false, true}) {
    // Each mode gets an app of its own, torn down at the end of the pass, so nothing carries over
    // from light to dark.
    testing_support::AppFixture app({900, 600}, {{"isDarkMode", dark}});
    // The page builder holds counts by reference and runs later, from the event loop or the
    // router; counts is declared outside the loop and outlives the app.
    app.addPage("/chart", [&counts](platform::PageContext&, QWidget* page) {
      if (auto* label = qobject_cast<QLabel*>(page)) label->clear();
      auto* layout = new QVBoxLayout(page);
      // The card is made without a parent; adding it to the page's layout makes it a child of the
      // page, which then deletes it.
      layout->addWidget(new ChartDesign(
          "Visits by doctor", ChartDesign::entriesOf(counts), [](const ChartRow& row) { return row.first; },
          [](const ChartRow& row) { return double(row.second); }, -80));
    });
    app.router().offAllNamed("/chart");
    ChartDesign* card = nullptr;
    // The page may not exist yet when the router returns, so the search is repeated until the card
    // is found and visible, and card is set as part of the condition.
    QTRY_VERIFY((card = app.window().findChild<ChartDesign*>()) && card->isVisible());
    platform::ColumnChart* chart = card->chart();
    chart->finishAnimation();

    const platform::ColumnChartStyle& style = chart->chartStyle();
    QCOMPARE(style.column, AppColors::accent());
    QCOMPARE(style.valueBackground, AppColors::accent());
    QCOMPARE(style.titleFont, fontStyle15Bold().font);
    QCOMPARE(style.titleColor, dark ? AppColors::accent() : QColor(Qt::black));
    QCOMPARE(card->palette().color(QPalette::Window), dark ? AppColors::darkSurface() : QColor(Qt::white));
    QCOMPARE(chart->geometry().topLeft(), QPoint(10, 10));  // the card's padding

    const QImage picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath(dark ? "chart-dark.png" : "chart-light.png")));
    const ColumnChartLayout layout = chart->chartLayout();
    QCOMPARE(hiddenCount(layout), 0);
    for (int i = 0; i < layout.columns.size(); ++i) {
      const QRectF column = layout.columns[i];
      // The picture is of the whole window, so chart positions are mapped to window coordinates
      // first. Two pixels above the bottom is still inside the column.
      const QPoint inColumn =
          chart->mapTo(&app.window(), QPoint(int(column.center().x()), int(column.bottom()) - 2));
      QCOMPARE(picture.pixelColor(inColumn), AppColors::accent());
    }
    // Point (4, 4) is within the card's padding of 10, so it shows the card's own surface and not
    // the chart.
    const QPoint inCard = card->mapTo(&app.window(), QPoint(4, 4));
    QCOMPARE(picture.pixelColor(inCard), dark ? AppColors::darkSurface() : QColor(Qt::white));
  }
}

// Supplies main with an application object, which widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
