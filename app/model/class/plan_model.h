#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One weekly plan: the date of the week's first day and what the planner means to do on each
// working day, Saturday to Thursday (Friday is the weekly day off). Every member is required.
struct PlanModel {
  qint64 plan_id = 0;
  QString plan_date;
  QString sat;
  QString sun;
  QString mon;
  QString tu;
  QString wed;
  QString thu;
  QString user_zone;
  qint64 plan_usersid = 0;
  QString plan_usersname;

  // Throws std::invalid_argument for a row that misses a key, holds null, sends an id as anything
  // but an integral JSON number or a text as anything but a JSON string: a list taking this as its
  // row reader then fails as a whole.
  static PlanModel fromJson(const QJsonObject& json);
  // The same eleven keys in the order they are read.
  OrderedFields toJson() const;

  friend bool operator==(const PlanModel&, const PlanModel&) = default;
};
Q_DECLARE_METATYPE(PlanModel)
