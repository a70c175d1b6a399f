#include "control/notification/notification_requests.h"

namespace notification_requests {

platform::FormFields fetch(const QStringList& topics, const QString& time) {
  platform::FormFields fields;
  fields.append({QStringLiteral("topic"), topics.join(u',')});
  fields.append({QStringLiteral("time"), time});
  return fields;
}

platform::FormFields send(const QString& timestamp, const QString& title, const QString& body,
                          const QString& topic, const QString& content, const QString& type,
                          const QString& page) {
  platform::FormFields fields;
  fields.append({QStringLiteral("timestamp"), timestamp});
  fields.append({QStringLiteral("title"), title});
  fields.append({QStringLiteral("body"), body});
  fields.append({QStringLiteral("topic"), topic});
  fields.append({QStringLiteral("content"), content});
  fields.append({QStringLiteral("type"), type});
  fields.append({QStringLiteral("page"), page});
  return fields;
}

}  // namespace notification_requests
