#pragma once

#include "demo_data.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The notifications: those sent to topics, the pull of a session's new ones, and a few that reach
// each user just after signing in.
namespace demo {

struct DemoNotification {
  qint64 id = 0;
  QString timestamp;  // yyyy-MM-dd HH:mm:ss, as the sender's network time gave it
  QString title;
  QString body;
  QString topic;
  QString content;
  QString type;
  QString page;

  QJsonObject row() const;
  bool operator==(const DemoNotification&) const = default;
};

namespace fixtures {
QList<DemoNotification> notifications(const QList<DemoUser>& users, const QDateTime& now);
// What reaches `user` shortly after each sign-in, sent at `at` to the user's own topic: everything
// in notifications() is older than any sign-in, and a session is only shown what came after it.
QList<DemoNotification> arrivals(const DemoUser& user, const QDateTime& at);
// The large lists' share (--list-records): `count` more that reach `user` with each sign-in, sent
// at `at` like arrivals(), of every kind the firm sends, with bodies from a line to a paragraph.
QList<DemoNotification> manyArrivals(const DemoUser& user, const QDateTime& at, int count);
}  // namespace fixtures

// Every notification sent so far, the fixtures first.
struct Notifications {
  QList<DemoNotification> list;

  qint64 nextId() const;
  // Appends fixtures::arrivals() for `user`, numbered after the notifications so far.
  void raiseArrivals(const DemoUser& user, const QDateTime& at);
  // Appends fixtures::manyArrivals() for `user`, numbered after the notifications so far.
  void raiseManyArrivals(const DemoUser& user, const QDateTime& at, int count);
};

}  // namespace demo
