#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// One trainee's summary, counted on the device from a row of the training details, whose types
// and products come as every session's texts joined by ", ".
struct TrainingSummary {
  using Counts = QList<QPair<QString, qint64>>;  // in the order each text was first met

  QString name;
  QString zone;
  QString lastDate;  // "Last Training At"
  QString userId;    // the trainee's, as text
  Counts typeCounts;
  Counts itemCounts;
  QString uniqueTypes;  // the distinct types joined by ", "
  QString uniqueItems;
  QString average;  // "7.50/ 10", or "N/A/ 10" when there is none to show

  friend bool operator==(const TrainingSummary&, const TrainingSummary&) = default;
};

// The summary of `row` ("concatenated_type", "concatenated_item", "average_evaluation",
// "training_name", "training_zone", "training_date", "training_user_id"). The average is read as a
// real number from its text form; one above 0 is written with two decimals, anything else (none,
// 0, a text that is no number) as "N/A".
TrainingSummary trainingSummary(const QJsonObject& row);

// The distinct texts of `joined` (split at ", ") with how often each comes, in first-seen order.
TrainingSummary::Counts countEntries(const QString& joined);
