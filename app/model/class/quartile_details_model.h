#pragma once

#include "model/class/ordered_fields.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One assessment of a medical representative in a quartile ("Q3, 2025": the quartile and the year
// as one text, kept as the server stores it and never read as a date). Six scores, at most 10
// points in all. Every field is required.
struct QuartileDetailsModel {
  qint64 id = 0;
  QString name;       // the assessed representative
  QString zone;       // the representative's zone
  qint64 userId = 0;  // the representative's user id
  QString quartile;
  qint64 a1 = 0;  // core message, at most 2
  qint64 a2 = 0;  // guidelines, at most 2
  qint64 a3 = 0;  // dosage and administration, at most 1
  qint64 a4 = 0;  // drug family and mechanism of action, at most 1
  qint64 a5 = 0;  // competitor knowledge, at most 2
  qint64 a6 = 0;  // selling skills, at most 2
  qint64 total = 0;
  QString by;         // the user name of the MSL member who added it
  QString updatedBy;  // the user name the last edit sent

  // Each key strictly by type (see msl_rows); throws std::invalid_argument otherwise.
  static QuartileDetailsModel fromJson(const QJsonObject& json);
  // The fourteen keys in the rows' order with the same values.
  OrderedFields toJson() const;

  friend bool operator==(const QuartileDetailsModel&, const QuartileDetailsModel&) = default;
};
Q_DECLARE_METATYPE(QuartileDetailsModel)
