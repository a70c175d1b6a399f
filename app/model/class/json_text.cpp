/*
 * Holds the shared rules for reading JSON values: what counts as an integer, how a value looks as
 * text, and which times survive being written.
 */
#include "model/class/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

std::optional<qint64> jsonInteger(const QJsonValue& value) {
  // A text is refused even when it holds digits, so "12" gives nothing.
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // Beyond 2^53 a double no longer holds every integer, so such a value is not trusted as one.
  if (std::trunc(number) != number || std::fabs(number) > 9007199254740992.0) return std::nullopt;
  return qint64(number);
}

QString textForm(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return QStringLiteral("null");
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
      // Integers go first so that 5.0 reads "5".
      if (const auto integer = jsonInteger(value)) return QString::number(*integer);
      // Seventeen significant digits are enough to recover the same double, at the price of long
      // forms: 0.1 becomes "0.10000000000000001".
      return QString::number(value.toDouble(), 'g', 17);
    }
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  }
  return QStringLiteral("null");
}

QString textForm(const QVariant& value) {
  // An invalid variant and one holding nullptr are settled here before the conversion to JSON.
  if (!value.isValid() || value.typeId() == QMetaType::Nullptr) return QStringLiteral("null");
  return textForm(QJsonValue::fromVariant(value));
}

bool isoRoundTrips(const QDateTime& moment) {
  const QString written = moment.toString(Qt::ISODateWithMs);
  // An empty text means the year cannot be written in ISO 8601.
  return !written.isEmpty() && QDateTime::fromString(written, Qt::ISODateWithMs) == moment;
}
