#include "control/drug_store/bounce.h"

#include <cmath>

namespace {
// A field of digits as a decimal number; 0 when empty (or not a number, which the fields refuse).
double decimalOf(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? value : 0.0;
}
}  // namespace

QString bounceText(const BounceInputs& inputs) {
  if (inputs.qty.isEmpty()) return QString();
  bool whole = false;
  const qint64 q = inputs.qty.toLongLong(&whole);
  if (!whole) return QString();
  const double p = decimalOf(inputs.percentage);
  const double c = decimalOf(inputs.customBounce);
  double b = c > 0 ? double(q) * c / 100 : double(q) * p / 100;
  if (inputs.byAlternative) {
    const double alternative = inputs.alternativePrice.value_or(0.0);
    if (alternative == 0.0) return QString();
    b = b * inputs.itemPrice.value_or(0.0) / alternative;
  }
  if (!std::isfinite(b)) return QString();
  const double rounded = std::round(b);  // halves away from zero
  if (rounded == 0.0) return QStringLiteral("0");
  return QString::number(rounded, 'f', 0);
}
