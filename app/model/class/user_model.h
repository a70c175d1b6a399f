#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A user of a zone with the date of the user's last report: a row of the zone's user lists (the
// report database, the statistics). Every member is required.
struct UserModel {
  QString report_usersname;
  qint64 users_id = 0;
  QString last_date;

  // Throws std::invalid_argument for a row without one of the three keys, a name or date that is
  // not a JSON string, or an id that is not an integral JSON number: a list fetch taking this as
  // its row reader then fails as a whole.
  static UserModel fromJson(const QJsonObject& json);
  // The same three keys in this order.
  OrderedFields toJson() const;

  friend bool operator==(const UserModel&, const UserModel&) = default;
};
Q_DECLARE_METATYPE(UserModel)
