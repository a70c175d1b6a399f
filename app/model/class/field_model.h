#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One MSL field report: a joint visit of an MSL member with a representative to one doctor. Every
// field is required.
struct FieldModel {
  qint64 id = 0;
  QString date;  // "yyyy-M-d", as the form sent it
  QString medRepName;
  QString drName;
  QString zone;  // the doctor's
  QString region;
  QString items;          // product names joined with ", "
  qint64 evaluation = 0;  // of the representative, 10 at most
  QString notes;
  QString by;       // the author's user name
  qint64 byId = 0;  // the author's user id

  // Each key strictly by type (see msl_rows); throws std::invalid_argument otherwise.
  static FieldModel fromJson(const QJsonObject& json);
  // The eleven keys in the rows' order with the same values.
  OrderedFields toJson() const;

  friend bool operator==(const FieldModel&, const FieldModel&) = default;
};
Q_DECLARE_METATYPE(FieldModel)
