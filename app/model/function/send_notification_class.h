#pragma once

#include "control/crud/crud.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

class MyService;

// Posts notification requests to a topic: one user, the whole tenant, one zone of the tenant or the
// tenant's company-wide users. Each send takes the network time and completes with the decoded
// reply, or fails as the request does. Built with a fresh CrudUpdate and used once.
class SendNotificationService {
 public:
  explicit SendNotificationService(AppHost& host) : crud(host), m_host(&host) {}

  CrudUpdate crud;

  QCoro::Task<QJsonObject> _sendNotification(QString title, QString body, QString content,
                                             QString topicPrefix, QString topicSuffix, QString type,
                                             QString page);

  // Topic "user" followed by the user id.
  QCoro::Task<QJsonObject> sendForByUserID(QString title, QString body, QString userId, QString content,
                                           QString page = QStringLiteral("none"),
                                           QString type = QStringLiteral("none"));
  // Topic: the tenant as stored. Fails before posting without a tenant.
  QCoro::Task<QJsonObject> sendForCompany(QString title, QString body, MyService* service, QString content);
  // Topic: the tenant followed by the zone's topic word (or the zone itself when it has none).
  QCoro::Task<QJsonObject> sendForZone(QString title, QString body, MyService* service, QString zone,
                                       QString content);
  // Topic: the tenant followed by "2": "Vacation Request" / "New vacation has been requested".
  QCoro::Task<QJsonObject> sendForRule(MyService* service, QString content);

 private:
  AppHost* m_host;
};
