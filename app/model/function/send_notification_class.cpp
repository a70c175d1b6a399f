/*
 * Sends notifications to a topic, a string joined from a prefix and an optional suffix. Every
 * public method ends in the local send(), which awaits the network time, builds the form fields
 * and posts them through a new CrudUpdate. The tenant-wide, zone and rule sends pass through
 * sendToTenant first, which takes the tenant from the session of the service's host.
 */
#include "model/function/send_notification_class.h"

#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/notification/notification_requests.h"
#include "model/constant/applist.h"
#include "model/function/timezone.h"

namespace {
// A null service is treated like a session without a tenant: both leave the SessionText empty and
// end in the same AppException.
QString requireCompany(MyService* service) {
  const SessionText company = service ? Session(service->host()).company() : SessionText();
  if (!company) throw AppException(QStringLiteral("no tenant in the session"));
  return *company;
}

// The strings are taken by value because the coroutine suspends before it uses them; references to
// a caller's strings could dangle by then.
QCoro::Task<QJsonObject> send(QPointer<AppHost> host, QString title, QString body, QString content,
                              QString topic, QString type, QString page) {
  const QString timestamp = co_await timeNow(*host);
  // The host is checked again after the suspension, before it is dereferenced below.
  AppHost::alive(host);
  // Here the topic comes before the content, the reverse of this function's own parameters. All
  // are QString, so a swapped pair would still compile.
  const FormFields fields = notification_requests::send(timestamp, title, body, topic, content, type, page);
  co_return co_await CrudUpdate(*host).postDataForNotifications(fields);
}

// The tenant as stored, followed by `suffix` when there is one. Without a tenant in the session the
// task fails before posting; the call itself never throws, so a caller started from a slot is safe.
QCoro::Task<QJsonObject> sendToTenant(QPointer<AppHost> host, MyService* service, QString title, QString body,
                                      QString content, std::optional<QString> suffix) {
  const QString company = requireCompany(service);
  // Tenant "acme" with suffix "2" gives "acme2"; with no suffix the topic is "acme".
  const QString topic = suffix ? company + *suffix : company;
  co_return co_await send(host, std::move(title), std::move(body), std::move(content), topic,
                          QStringLiteral("none"), QStringLiteral("none"));
}
}  // namespace

QCoro::Task<QJsonObject> SendNotificationService::_sendNotification(QString title, QString body,
                                                                    QString content, QString topicPrefix,
                                                                    QString topicSuffix, QString type,
                                                                    QString page) {
  return send(m_host, std::move(title), std::move(body), std::move(content), topicPrefix + topicSuffix,
              std::move(type), std::move(page));
}

QCoro::Task<QJsonObject> SendNotificationService::sendForByUserID(QString title, QString body, QString userId,
                                                                  QString content, QString page,
                                                                  QString type) {
  // Type and page change places: this method takes the page first, _sendNotification the type
  // first. User id "57" gives the topic "user57", the form handleGeneralTopics subscribes to.
  return _sendNotification(std::move(title), std::move(body), std::move(content), QStringLiteral("user"),
                           userId, std::move(type), std::move(page));
}

QCoro::Task<QJsonObject> SendNotificationService::sendForCompany(QString title, QString body,
                                                                 MyService* service, QString content) {
  return sendToTenant(m_host, service, std::move(title), std::move(body), std::move(content), std::nullopt);
}

QCoro::Task<QJsonObject> SendNotificationService::sendForZone(QString title, QString body, MyService* service,
                                                              QString zone, QString content) {
  // The zone is looked up whole; a comma-separated text is not split here, unlike in
  // handleZoneTopics.
  return sendToTenant(m_host, service, std::move(title), std::move(body), std::move(content),
                      AppList::translatedZone(zone).value_or(zone));
}

// The suffix "2" matches the company + rule topic of handleGeneralTopics: for tenant "acme" this
// posts to "acme2", which a device whose user has rule "2" subscribes to.
QCoro::Task<QJsonObject> SendNotificationService::sendForRule(MyService* service, QString content) {
  return sendToTenant(m_host, service, QStringLiteral("Vacation Request"),
                      QStringLiteral("New vacation has been requested"), std::move(content),
                      QStringLiteral("2"));
}
