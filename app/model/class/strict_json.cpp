/*
 * Reads a row's mandatory key in two steps: required refuses a missing or null value, then the
 * reader checks the type, so the two failures carry different messages.
 */
#include "model/class/strict_json.h"

#include "model/class/json_text.h"

#include <stdexcept>
#include <string>

namespace {
QJsonValue required(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) throw std::invalid_argument(std::string(key) + " is missing");
  return value;
}
}  // namespace

// An empty string counts as present and is returned as it is.
QString requiredJsonText(const QJsonObject& row, const char* key) {
  const QJsonValue value = required(row, key);
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}

qint64 requiredJsonInteger(const QJsonObject& row, const char* key) {
  const std::optional<qint64> number = jsonInteger(required(row, key));
  // The optional is tested, not the number in it, so an id of 0 is accepted.
  if (!number) throw std::invalid_argument(std::string(key) + " is not an integer");
  return *number;
}
