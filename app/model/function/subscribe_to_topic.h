#pragma once

#include <QString>
#include <QStringList>

class MyService;

// The notification topics of the signed-in user, formed from the session: subscribes the device to
// them (or, with `subscribe` false, unsubscribes it from the saved ones) and saves the formed list
// under "topicList" half a second later. Callers do not wait for it.
void setupUserNotifications(MyService* service, bool subscribe);

// The tenant, tenant-and-title, tenant-and-role and user topics, each subscribed.
QStringList handleGeneralTopics(MyService* service, const QString& id, const QString& company,
                                const QString& position, const QString& rule);
// One topic per zone of the comma-separated `zone`, each subscribed.
QStringList handleZoneTopics(MyService* service, const QString& company, const QString& zone);
// One topic per zone and the job title, each subscribed.
QStringList handleZoneWithPositionTopics(MyService* service, const QString& company, const QString& zone,
                                         const QString& position);

// Every character but an ASCII letter, digit or underscore becomes "_".
QString sanitizeTopic(const QString& text);
// The zone's topic word; for a zone without one, its name with every " /" removed.
QString transliterateZone(const QString& zone);
void saveTopicsToPreferences(MyService* service, const QStringList& topics);
