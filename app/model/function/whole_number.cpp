/*
 * Accepts a text by its pattern first and converts it second; both must succeed.
 */
#include "model/function/whole_number.h"

#include <QRegularExpression>

std::optional<qint64> wholeNumber(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
  if (!digits.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 number = text.toLongLong(&ok);
  // Digits can still overflow: "9223372036854775808" matches the pattern but exceeds qint64,
  // giving none.
  if (!ok) return std::nullopt;
  return number;
}
