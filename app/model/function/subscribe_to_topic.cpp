/*
 * Subscribes the device to the push topics of the signed-in user, or unsubscribes it from the
 * saved ones. setupUserNotifications reads the session and runs the three handlers, which
 * subscribe at once and return their topics; the joined list is saved after a short delay.
 * Unsubscribing relies on that saved list alone, so a handler must return every topic it
 * subscribes to.
 */
#include "model/function/subscribe_to_topic.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/notification/push_messaging.h"
#include "model/constant/applist.h"

#include "platform/tasks/spawn.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr int kSaveDelayMs = 500;

// "North, South" gives "North" and "South". Empty pieces are kept, so an empty zone still yields
// one empty entry.
QStringList zonesOf(const QString& zone) {
  QStringList zones;
  for (const QString& piece : zone.split(u',')) zones << piece.trimmed();
  return zones;
}

void subscribe(MyService* service, const QString& topic) {
  PushMessaging::of(service->host()).subscribeToTopic(topic);
}

// Counts the clearings of the store: a save that was scheduled before the store was cleared (a
// sign-out) must not bring "topicList" back afterwards. Kept on the service, which lives for the run.
const char* kWatchName = "topicSaveWatch";

// The first call creates the counter and registers for clearings; earlier ones are not counted.
// That is enough, because callers only compare two readings, but the first reading must be taken
// before the wait it guards.
quint64 clearingsOf(MyService* service) {
  QObject* watch = service->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
  if (!watch) {
    watch = new QObject(service);
    watch->setObjectName(QLatin1String(kWatchName));
    watch->setProperty("clearings", quint64(0));
    Session(service->host()).onCleared(watch, [watch] {
      watch->setProperty("clearings", watch->property("clearings").toULongLong() + 1);
    });
  }
  return watch->property("clearings").toULongLong();
}
}  // namespace

// Works on UTF-16 units and keeps the length: "a b-c" becomes "a_b_c", and a character outside the
// basic plane becomes two underscores.
QString sanitizeTopic(const QString& text) {
  QString topic = text;
  for (QChar& c : topic) {
    const char16_t u = c.unicode();
    const bool allowed =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    if (!allowed) c = u'_';
  }
  return topic;
}

// A zone without a listed word only loses each " /": "North / East" becomes "North East", which
// sanitizeTopic later turns into "North_East".
QString transliterateZone(const QString& zone) {
  if (const auto word = AppList::translatedZone(zone)) return *word;
  QString name = zone;
  return name.remove(QStringLiteral(" /"));
}

QStringList handleGeneralTopics(MyService* service, const QString& id, const QString& company,
                                const QString& position, const QString& rule) {
  // Company "acme", position "Rep", rule "2" and id "57" give "acme", "acmeRep", "acme2" and
  // "user57". Only the first two are sanitized; the others are used as given.
  const QStringList topics{sanitizeTopic(company), sanitizeTopic(company + position), company + rule,
                           QStringLiteral("user") + id};
  for (const QString& topic : topics) subscribe(service, topic);
  return topics;
}

QStringList handleZoneTopics(MyService* service, const QString& company, const QString& zone) {
  QStringList topics;
  for (const QString& piece : zonesOf(zone)) {
    const QString topic = sanitizeTopic(company + transliterateZone(piece));
    subscribe(service, topic);
    topics << topic;
  }
  return topics;
}

QStringList handleZoneWithPositionTopics(MyService* service, const QString& company, const QString& zone,
                                         const QString& position) {
  QStringList topics;
  // With company "acme" and position "Rep", "North, South" gives "acmeNorthRep" and "acmeSouthRep"
  // when neither zone has a listed word.
  for (const QString& piece : zonesOf(zone)) {
    const QString topic = sanitizeTopic(company + transliterateZone(piece) + position);
    subscribe(service, topic);
    topics << topic;
  }
  return topics;
}

void saveTopicsToPreferences(MyService* service, const QStringList& topics) {
  platform::spawn("saving the topics", Session(service->host()).setTopicList(topics));
}

void setupUserNotifications(MyService* service, bool subscribeDevice) {
  if (!service) return;
  Session session(service->host());
  if (!session.isOpen()) return;
  if (!subscribeDevice) {
    const QStringList saved = session.topicList().value_or(QStringList());
    if (saved.isEmpty()) {
      platform::spawn("removing the topics", session.removeTopicList());
      return;
    }
    for (const QString& topic : saved) PushMessaging::of(service->host()).unsubscribeFromTopic(topic);
    return;
  }
  const QString id = session.id().orEmpty();
  const QString rule = session.rule().orEmpty();
  // Spaces are removed before the topics are built; otherwise sanitizeTopic would turn them into
  // underscores, and "Acme Labs" would give "Acme_Labs" instead of "AcmeLabs".
  const QString company = session.company().orEmpty().remove(u' ');
  const QString position = session.position().orEmpty().remove(u' ');
  const QString zone = session.zone().orEmpty();
  QStringList topics = handleGeneralTopics(service, id, company, position, rule);
  topics << handleZoneTopics(service, company, zone);
  topics << handleZoneWithPositionTopics(service, company, zone, position);

  // The service lives for the run, so the delayed save belongs to it, not to the page that asked.
  const quint64 clearingsAtStart = clearingsOf(service);
  QPointer<MyService> guard(service);
  // The service is the timer's context object, so the callback does not run once the service is
  // destroyed.
  QTimer::singleShot(kSaveDelayMs, service, [guard, clearingsAtStart, topics] {
    // Any clearing during the delay raises the count, and the topics of the old session are then
    // dropped instead of saved.
    if (!guard || clearingsOf(guard) != clearingsAtStart) return;
    saveTopicsToPreferences(guard, topics);
  });
}
