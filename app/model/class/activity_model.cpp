/*
 * Converts one activity between the backend's JSON row and ActivityModel, key by key. fromJson
 * relies on the shared row readers for every type check and builds a local record, so a throw from
 * one of them leaves the caller with no half-read activity. toJson writes the same keys back.
 */
#include "model/class/activity_model.h"

#include "model/class/msl_row_fields.h"

using msl_rows::integer;
using msl_rows::text;

ActivityModel ActivityModel::fromJson(const QJsonObject& json) {
  ActivityModel activity;
  activity.id = integer(json, "activity_id");
  activity.date = text(json, "activity_date");
  activity.type = text(json, "activity_type");
  activity.name = text(json, "activity_name");
  activity.governorate = text(json, "activity_governorate");
  // The key's spelling has to stay the same here and in toJson, or a written activity could not be
  // read again.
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
