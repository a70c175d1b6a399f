#pragma once

#include "platform/boxstore/ordered_map.h"

#include <QJsonObject>
#include <QString>

// One pulled notification, as the backend sends it and the box "notifications" keeps it.
struct NotificationsModel {
  qint64 notificationId = 0;
  QString notificationTimestamp;  // the sender's network time, "yyyy-MM-dd HH:mm:ss"
  QString notificationTitle;
  QString notificationBody;
  QString notificationTopic;
  QString notificationContent;
  QString notificationType;  // "none", or "need" for help requests
  QString notificationPage;
  bool isRead = false;  // kept on the device only

  // Every field is required and read strictly by type ("isRead" may be missing or null: false).
  // Throws std::invalid_argument otherwise.
  static NotificationsModel fromJson(const QJsonObject& json);
  // The nine keys, in the order above (the box keeps them so).
  platform::OrderedMap toJson() const;
};
