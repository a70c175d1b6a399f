#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One vacation request with its two decisions. A decision holds "Pending" until it is taken, then
// "Approved By - <name>" or "Refused By - <name>" as the deciding user's client wrote it. Every
// member is required.
struct VacationModel {
  qint64 vacation_id = 0;
  QString usersname;
  qint64 vacation_days = 0;
  QString vacation_reason;
  QString vacation_from;
  QString vacation_to;
  QString user_zone;
  qint64 usersid = 0;
  QString vacation_timestamp;
  QString vacation_first;
  QString vacation_second;

  // Throws std::invalid_argument for a row that misses a key, holds null, sends a number as numeric
  // text or a text as anything but a JSON string: a list taking this as its row reader then fails.
  static VacationModel fromJson(const QJsonObject& json);
  // The same eleven keys in the order they are read.
  OrderedFields toJson() const;

  friend bool operator==(const VacationModel&, const VacationModel&) = default;
};
Q_DECLARE_METATYPE(VacationModel)
