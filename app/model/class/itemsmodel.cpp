/*
 * Reads a catalogue product from JSON, writes it back, and matches it against a search text. The
 * two optional readers share one rule: missing or null gives an empty optional, and a wrong type
 * throws with the key in the message. Apart from the id, the fields are texts, the price included,
 * so a price sent as a JSON number is refused.
 */
#include "model/class/itemsmodel.h"

#include "model/class/json_text.h"

#include "model/function/search_filters.h"

#include <QJsonValue>

#include <stdexcept>
#include <string>

namespace {
// An empty text counts as present and is kept, distinct from a missing one.
std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return std::nullopt;
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}

std::optional<qint64> optionalInteger(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return std::nullopt;
  // A whole number in range: a double past it has no qint64 to become.
  const std::optional<qint64> number = jsonInteger(value);
  // Reached for a fraction such as 3.5, for a number beyond the range jsonInteger accepts, and for
  // an id sent as the text "3".
  if (!number) throw std::invalid_argument(std::string(key) + " is not an integer");
  return number;
}

// A default QJsonValue is null, which keeps the key in the object when the field has no value.
QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
}  // namespace

// Any reader may throw, in which case the partly filled item is discarded.
ItemsModel ItemsModel::fromJson(const QJsonObject& json) {
  ItemsModel item;
  item.proId = optionalInteger(json, "pro_id");
  item.proTrade = optionalText(json, "pro_trade");
  item.proPrice = optionalText(json, "pro_price");
  item.proScien = optionalText(json, "pro_scien");
  item.proDose = optionalText(json, "pro_dose");
  item.proQuan = optionalText(json, "pro_quan");
  item.proDosage = optionalText(json, "pro_dosage");
  item.proBox = optionalText(json, "pro_box");
  item.proImage = optionalText(json, "pro_image");
  item.proBenefit = optionalText(json, "pro_benefit");
  return item;
}

QJsonObject ItemsModel::toJson() const {
  return {{QStringLiteral("pro_id"), proId ? QJsonValue(*proId) : QJsonValue()},
          {QStringLiteral("pro_trade"), orNull(proTrade)},
          {QStringLiteral("pro_price"), orNull(proPrice)},
          {QStringLiteral("pro_scien"), orNull(proScien)},
          {QStringLiteral("pro_dose"), orNull(proDose)},
          {QStringLiteral("pro_quan"), orNull(proQuan)},
          {QStringLiteral("pro_dosage"), orNull(proDosage)},
          {QStringLiteral("pro_box"), orNull(proBox)},
          {QStringLiteral("pro_image"), orNull(proImage)},
          {QStringLiteral("pro_benefit"), orNull(proBenefit)}};
}

bool nameFieldContainsIgnoringCase(const ItemsModel& item, const QString& query) {
  // The presence test must come first, since the trade name is dereferenced for the comparison.
  return item.proTrade && containsIgnoringCase(*item.proTrade, query);
}
