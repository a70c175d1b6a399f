#pragma once

#include "platform/net/form_body.h"

#include <QString>
#include <QStringList>

// The notifications' calls of the backend, each with its fields in the order they are sent. Their
// endpoints belong to the request helpers that send them.
namespace notification_requests {

// Sent by CrudUpdate::fetchNotification to notification/fetch_notifications.php in the tenant's
// database: "topic" (the topics joined by ","), "time" (the lower bound, the session's
// "timeEnter").
platform::FormFields fetch(const QStringList& topics, const QString& time);

// Sent by CrudUpdate::postDataForNotifications to notification/send_notfication.php in the
// tenant's database: "timestamp" (network time), "title", "body", "topic", "content", "type",
// "page".
platform::FormFields send(const QString& timestamp, const QString& title, const QString& body,
                          const QString& topic, const QString& content, const QString& type,
                          const QString& page);

}  // namespace notification_requests
