#pragma once

#include "model/class/ordered_fields.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One training session an MSL member gave a representative. Every field is required.
struct TrainingDataModel {
  qint64 id = 0;
  qint64 userId = 0;    // the trainee's
  QDateTime timestamp;  // when it was recorded
  QString date;         // the day of training as entered, "yyyy-M-d"
  QString name;         // the trainee's
  QString zone;
  QString product;        // product names joined by ", "
  QString type;           // "Training", "Role Play" or both, joined by ", "
  qint64 evaluation = 0;  // of the role play
  QString trainer;        // the trainer's user name

  // Each key strictly by type (see msl_rows); the timestamp a text that reads as a date-time.
  // Throws std::invalid_argument otherwise.
  static TrainingDataModel fromJson(const QJsonObject& json);
  // The ten keys in the rows' order, the timestamp as ISO-8601 text.
  OrderedFields toJson() const;

  friend bool operator==(const TrainingDataModel&, const TrainingDataModel&) = default;
};
Q_DECLARE_METATYPE(TrainingDataModel)
