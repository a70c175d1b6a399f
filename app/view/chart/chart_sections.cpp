/*
 * Builds the headings and count charts that the analysis pages stack in their columns. No parent
 * is passed here, so the caller has to place the result in a layout.
 */
#include "view/chart/chart_sections.h"

#include "model/design/card.h"
#include "model/design/chart.h"
#include "model/design/list_rows.h"
#include "model/theme/apptextstyle.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* sectionTitle(const QString& text) {
  QLabel* label = plainLabel(text, QStringLiteral("sectionTitle"));
  fontStyle18bold().applyTo(label);
  label->setContentsMargins(6, 8, 6, 0);
  return label;
}

QWidget* countChart(const QString& title, const CountedEntries& entries, double labelAngle) {
  // The two functions pick the category and the value from a row; the count becomes a double for
  // the value axis.
  auto* chart = new ChartDesign(
      title, entries, [](const ChartRow& row) { return row.first; },
      [](const ChartRow& row) { return double(row.second); }, labelAngle);
  // Turned labels need the height: the chart keeps it however narrow the window.
  chart->setMinimumHeight(labelAngle == 0 ? 300 : 380);
  return chart;
}
