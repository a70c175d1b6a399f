#pragma once

#include "platform/boxstore/ordered_map.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One help request as the backend keeps it: a notification of type "need", raised with a daily
// report and addressed to the leader asked to come. Every key may be absent (or null).
struct NeedsModel {
  std::optional<qint64> notificationId;  // the key of "Done"
  std::optional<QDateTime> notificationTimestamp;
  std::optional<QString> notificationTitle;    // "New Request"
  std::optional<QString> notificationBody;     // "Help request By " + the representative's name
  std::optional<QString> notificationTopic;    // "user" + the leader's id
  std::optional<QString> notificationContent;  // the doctor, the zone and the issue
  std::optional<QString> notificationType;     // "need"
  std::optional<QString> notificationPage;     // the needed role and the leader, joined by ", "

  // Reads each present key strictly by type: the id an integral number, the timestamp a text that
  // is a date-time ("yyyy-MM-dd HH:mm:ss" or ISO-8601), the rest texts. Throws
  // std::invalid_argument otherwise.
  static NeedsModel fromJson(const QJsonObject& json);
  // The eight keys in the order above, the timestamp in ISO-8601 form; an absent value as null.
  platform::OrderedMap toJson() const;
};
