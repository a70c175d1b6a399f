#include "model/class/activity_model.h"

#include "model/class/json_text.h"

#include <stdexcept>
#include <string>

namespace {
QJsonValue required(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) throw std::invalid_argument(std::string(key) + " is missing");
  return value;
}

qint64 integer(const QJsonObject& row, const char* key) {
  const std::optional<qint64> number = jsonInteger(required(row, key));
  if (!number) throw std::invalid_argument(std::string(key) + " is not an integer");
  return *number;
}

QString text(const QJsonObject& row, const char* key) {
  const QJsonValue value = required(row, key);
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}
}  // namespace

ActivityModel ActivityModel::fromJson(const QJsonObject& json) {
  ActivityModel activity;
  activity.id = integer(json, "activity_id");
  activity.date = text(json, "activity_date");
  activity.type = text(json, "activity_type");
  activity.name = text(json, "activity_name");
  activity.governorate = text(json, "activity_governorate");
  activity.location = text(json, "activity_lcation");
  activity.author = text(json, "activity_by");
  activity.authorId = integer(json, "activity_by_id");
  activity.rtdHelper = integer(json, "rtdHelper");
  activity.eventHelper = integer(json, "eventHelper");
  return activity;
}

OrderedFields ActivityModel::toJson() const {
  return {
      {QStringLiteral("activity_id"), id},
      {QStringLiteral("activity_date"), date},
      {QStringLiteral("activity_type"), type},
      {QStringLiteral("activity_name"), name},
      {QStringLiteral("activity_governorate"), governorate},
      {QStringLiteral("activity_lcation"), location},
      {QStringLiteral("activity_by"), author},
      {QStringLiteral("activity_by_id"), authorId},
      {QStringLiteral("rtdHelper"), rtdHelper},
      {QStringLiteral("eventHelper"), eventHelper},
  };
}
