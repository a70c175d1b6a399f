#include "model/design/centered_text_cell.h"

#include <cmath>

QString cellValueText(const QVariant& value) {
  if (value.isNull()) return {};
  // A JSON number arrives as a double: a whole count reads as digits, never "12.0" or "1.2e+06".
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    const double number = value.toDouble();
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
      return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
  }
  return value.toString();
}

platform::GridCell centeredTextCell() {
  platform::GridCell cell;
  cell.text = cellValueText;
  cell.alignment = Qt::AlignCenter;
  cell.padding = 0;
  // No margin inside the cell, but a column is fitted wider than its widest text: names in Arabic,
  // whose letters touch the cell's edges, would read as one with the next column.
  cell.gap = 12;
  return cell;
}
