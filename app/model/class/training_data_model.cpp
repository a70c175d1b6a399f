/*
 * Reads a training session row into a record and writes it back under the same ten keys. Only the
 * timestamp is parsed, by dateTime; the day of training stays the text it came as. A key that
 * fails its check throws, so no partly read session is returned.
 */
#include "model/class/training_data_model.h"

#include "model/class/json_text.h"
#include "model/class/msl_row_fields.h"

#include <stdexcept>

using msl_rows::integer;
using msl_rows::text;

namespace {
// Reads the key as a text first, so a value of another type throws there before any parsing. The
// ISO form is tried first and the spaced form only if that fails.
QDateTime dateTime(const QJsonObject& row, const char* key) {
  const QString value = text(row, key);
  QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Only a time that its written form gives back: a negative year has none.
  if (!parsed.isValid() || !isoRoundTrips(parsed))
    throw std::invalid_argument(std::string(key) + " is not a date-time");
  return parsed;
}
}  // namespace

TrainingDataModel TrainingDataModel::fromJson(const QJsonObject& json) {
  TrainingDataModel session;
  session.id = integer(json, "training_id");
  session.userId = integer(json, "training_user_id");
  session.timestamp = dateTime(json, "training_timestamp");
  // Any text passes here, even one that names no real day.
  session.date = text(json, "training_date");
  session.name = text(json, "training_name");
  session.zone = text(json, "training_zone");
  session.product = text(json, "training_product");
  session.type = text(json, "training_type");
  session.evaluation = integer(json, "training_evaluation");
  session.trainer = text(json, "training_trainer");
  return session;
}

// The timestamp is written in ISO form with milliseconds, whichever form it was read from:
// "2025-03-07 14:30:00" goes out as "2025-03-07T14:30:00.000".
OrderedFields TrainingDataModel::toJson() const {
  return {
      {QStringLiteral("training_id"), id},
      {QStringLiteral("training_user_id"), userId},
      {QStringLiteral("training_timestamp"), timestamp.toString(Qt::ISODateWithMs)},
      {QStringLiteral("training_date"), date},
      {QStringLiteral("training_name"), name},
      {QStringLiteral("training_zone"), zone},
      {QStringLiteral("training_product"), product},
      {QStringLiteral("training_type"), type},
      {QStringLiteral("training_evaluation"), evaluation},
      {QStringLiteral("training_trainer"), trainer},
  };
}
