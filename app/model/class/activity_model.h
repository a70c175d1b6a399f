#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One MSL activity (an event or an RTD) as the backend's activity rows carry it. Every field is
// required.
struct ActivityModel {
  qint64 id = 0;
  QString date;  // as it comes, shown unchanged
  QString type;  // "Event" or "RTD"
  QString name;
  QString governorate;  // one of the zone names
  QString location;
  QString author;          // the user name of who added it
  qint64 authorId = 0;     // the user id of who added it
  qint64 rtdHelper = 0;    // 1 for an RTD, 0 otherwise
  qint64 eventHelper = 0;  // 1 for an event, 0 otherwise

  // Each key strictly by type: the integers integral JSON numbers, the texts JSON strings. A key
  // that is missing or null, or a value of another type (a number sent as text), throws
  // std::invalid_argument, so that a list fetch taking this as its row reader fails as a whole.
  // The location is read from "activity_lcation", as the backend spells it.
  static ActivityModel fromJson(const QJsonObject& json);

  // The ten keys in the rows' order with the same values.
  OrderedFields toJson() const;

  friend bool operator==(const ActivityModel&, const ActivityModel&) = default;
};
Q_DECLARE_METATYPE(ActivityModel)
