/*
 * Reads a row's single region text; a missing or null key gives an absent region, while an empty
 * text stays a present, empty one.
 */
#include "model/class/region_model.h"

#include <QJsonValue>

#include <stdexcept>

RegionModel RegionModel::fromJson(const QJsonObject& json) {
  const QJsonValue value = json.value(QLatin1String("survey_region"));
  if (value.isUndefined() || value.isNull()) return {};
  if (!value.isString()) throw std::invalid_argument("survey_region is not a text");
  return {value.toString()};
}
