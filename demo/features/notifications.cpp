/*
 * Keeps the demo's notifications in one list in the backend's state and answers the requests that
 * send and fetch them. Registration fills the list with fixtures and the earlier help requests; a
 * sign-in then appends a few more addressed to the user, and a send request appends its own. A
 * fetch reads the same list, picks by topic and time and turns the matches into JSON rows. Later
 * entries are numbered from the highest id present, so the first fill has to come before anything
 * is appended, and the builders of arrivals leave the id for their caller to set.
 */
#include "features/notifications.h"

#include "features/needs.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <algorithm>

namespace demo {

namespace {
QJsonValue number(qint64 value) { return QJsonValue(value); }
}  // namespace

// The id goes out as a JSON number and the other members as strings. The timestamp is the stored
// text, not reformatted.
QJsonObject DemoNotification::row() const {
  return {
      {QStringLiteral("notification_id"), number(id)}, {QStringLiteral("notification_timestamp"), timestamp},
      {QStringLiteral("notification_title"), title},   {QStringLiteral("notification_body"), body},
      {QStringLiteral("notification_topic"), topic},   {QStringLiteral("notification_content"), content},
      {QStringLiteral("notification_type"), type},     {QStringLiteral("notification_page"), page},
  };
}

namespace fixtures {

// A topic is plain text that a fetch compares whole: the tenant alone, the tenant followed by a
// rule, a zone, a position or both of these, or "user" and an id. The two accounts looked up here
// supply those parts, so the topics follow the users' data when it changes.
QList<DemoNotification> notifications(const QList<DemoUser>& users, const QDateTime& now) {
  const DemoUser& rep = userWithEmail(users, accounts::kRepresentative);
  const DemoUser& other = userWithEmail(users, accounts::kRepresentativeBaghdad);
  // Works on a copy, because remove() changes the string in place: a position "Area Manager"
  // reaches topicText() as "AreaManager".
  const QString position = topicText(QString(rep.position).remove(u' '));
  struct Item {
    // The age before `now`, so a larger number is an older item: 60 * 24 * 2 + 30 is 2910 minutes,
    // two days and half an hour.
    qint64 agoMinutes;
    QString topic;
    QString title;
    QString body;
    QString content;
  };
  // The representative's topics, and a few of other people's that a fetch for it must leave out.
  const QList<Item> items{
      {60 * 24 * 20, kTenant, "Annual meeting", "The annual meeting moves to the Basra office.",
       "The annual meeting of all teams will take place in the Basra office."},
      {60 * 24 * 4, kTenant + QString::number(rep.rule), "Daily reports",
       "Please send your daily reports before 8 PM.",
       "Reports sent after 8 PM are counted for the next day."},
      {60 * 24 * 3, kTenant + topicWord(rep.zone) + position, "New product samples",
       QStringLiteral("وصلت عينات Velocor 10 mg إلى مكتب البصرة"),
       "Pick up your samples from the office this week."},
      {60 * 24 * 2 + 30, kTenant + position, "Call targets", "This month's call targets are in the plan.",
       "Every representative has 12 calls a day as the target this month."},
      {60 * 24 * 2, QStringLiteral("user") + QString::number(other.id), "Vacation approved",
       "Your vacation request was approved.", "Enjoy your days off."},
      {60 * 24 + 120, QStringLiteral("user") + QString::number(rep.id), "Vacation approved",
       "Your vacation request was approved.", QStringLiteral("تمت الموافقة على طلب الإجازة")},
      {60 * 24, kTenant + topicWord(other.zone), "Zone meeting", "Baghdad Al-Rusafa meeting on Sunday.",
       "The zone meeting is on Sunday at 10 AM."},
      {60 * 20, kTenant + topicWord(rep.zone), QStringLiteral("اجتماع المنطقة"),
       QStringLiteral("اجتماع فريق البصرة يوم الأحد"), QStringLiteral("الاجتماع في الساعة العاشرة صباحاً")},
      {60 * 5, kTenant + QStringLiteral("2"), "Vacation Request", "New vacation has been requested",
       "A vacation request waits for approval."},
      {90, kTenant, "Welcome", "Welcome to the Velmora demo.", "Everything here is demo data."},
  };
  QList<DemoNotification> list;
  // Listed oldest first, so that ids grow with time as the backend's do.
  for (const Item& item : items) {
    DemoNotification n;
    // The list's size before the append plus one: the ten items get 1 to 10. A new item belongs
    // where its age puts it, or ids and times would no longer grow together.
    n.id = list.size() + 1;
    // Minutes become negative seconds: an item 90 minutes old is now.addSecs(-5400).
    n.timestamp = now.addSecs(-60 * item.agoMinutes).toString(kDateTimeFormat);
    n.title = item.title;
    n.body = item.body;
    n.topic = item.topic;
    n.content = item.content;
    n.type = QStringLiteral("none");
    n.page = QStringLiteral("none");
    list.append(n);
  }
  return list;
}

// The ids stay 0 here, since only the holder of the full list knows the next free one;
// raiseArrivals() sets them.
QList<DemoNotification> arrivals(const DemoUser& user, const QDateTime& at) {
  // The part before the first space, "Sara" of "Sara Ahmed"; a name without a space is taken
  // whole.
  const QString firstName = user.name.section(u' ', 0, 0);
  // value(0) gives an empty string when there is no zone, where at(0) would assert.
  const QString zone = splitZones(user.zone).value(0);
  struct Item {
    QString title;
    QString body;
    QString content;
  };
  const QList<Item> items{
      {QStringLiteral("Welcome back"), QStringLiteral("Good to see you again, %1.").arg(firstName),
       QStringLiteral("Your visits of today are in the plan.")},
      {QStringLiteral("New doctors in your zone"), QStringLiteral("Two doctors were added in %1.").arg(zone),
       QStringLiteral("Open the survey of your zone to see them.")},
      {QStringLiteral("تذكير"), QStringLiteral("لا تنس إرسال تقارير اليوم قبل الساعة الثامنة مساءً"),
       QStringLiteral("Reports sent after 8 PM are counted for the next day.")},
  };
  QList<DemoNotification> list;
  for (const Item& item : items) {
    DemoNotification n;
    // The items share one timestamp, so their order in a fetch rests on the ids, which follow
    // their order here.
    n.timestamp = at.toString(kDateTimeFormat);
    n.title = item.title;
    n.body = item.body;
    n.topic = QStringLiteral("user") + QString::number(user.id);
    n.content = item.content;
    n.type = QStringLiteral("none");
    n.page = QStringLiteral("none");
    list.append(n);
  }
  return list;
}

// Like arrivals(), leaves the ids at 0 for the caller; a count of 0 gives an empty list.
QList<DemoNotification> manyArrivals(const DemoUser& user, const QDateTime& at, int count) {
  struct Kind {
    QString title;
    QString body;
  };
  const QList<Kind> kinds{
      {QStringLiteral("Daily reports"), QStringLiteral("Please send your daily reports before 8 PM.")},
      {QStringLiteral("Vacation approved"), QStringLiteral("Your vacation request was approved.")},
      {QStringLiteral("اجتماع المنطقة"),
       QStringLiteral("اجتماع فريق المنطقة يوم الأحد في الساعة العاشرة صباحاً")},
      {QStringLiteral("New product samples"), QStringLiteral("New samples wait for you at the office.")},
      {QStringLiteral("Call targets"), QStringLiteral("This month's call targets are in the plan.")},
      {QStringLiteral("تذكير"), QStringLiteral("لا تنس تحديث خطة الأسبوع القادم قبل يوم الخميس")},
      {QStringLiteral("Feedback"), QStringLiteral("A colleague answered your feedback on the board.")},
  };
  // Made anew in each call, not kept between calls. The loop draws for the body first, then for
  // the content, so moving or adding a draw changes the texts that follow.
  Dice dice(20260404);
  QList<DemoNotification> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The kinds come round in turn, seven of them: i = 15 takes kind 15 % 7 = 1.
    const Kind& kind = kinds.at(i % kinds.size());
    DemoNotification n;
    n.timestamp = at.toString(kDateTimeFormat);
    n.title = kind.title;
    // Every third body is lengthened. As 3 and 7 share no factor, the longer bodies don't stick to
    // the same kinds: kind 1 stays short at i = 1 and 8 and is lengthened at 15.
    n.body = i % 3 == 0 ? kind.body + QLatin1Char(' ') + fieldSentences(dice, 1 + dice.below(3)) : kind.body;
    n.topic = QStringLiteral("user") + QString::number(user.id);
    n.content = fieldSentences(dice, 1 + dice.below(4));
    n.type = QStringLiteral("none");
    n.page = QStringLiteral("none");
    list.append(n);
  }
  return list;
}

}  // namespace fixtures

// Looks for the highest id instead of trusting the list's size or order. An empty list gives 1.
qint64 Notifications::nextId() const {
  qint64 last = 0;
  for (const DemoNotification& n : list) last = std::max(last, n.id);
  return last + 1;
}

void Notifications::raiseArrivals(const DemoUser& user, const QDateTime& at) {
  // Loops over copies, as the id is written into each before it is appended. nextId() is asked
  // again after every append, so the items get consecutive numbers.
  for (DemoNotification n : fixtures::arrivals(user, at)) {
    n.id = nextId();
    list.append(n);
  }
}

void Notifications::raiseManyArrivals(const DemoUser& user, const QDateTime& at, int count) {
  // Asked once and then counted up, because nextId() walks the whole list and asking for each of
  // `count` items would walk it that many times. After a last id of 13, 500 items get 14 to 513.
  qint64 id = nextId();
  for (DemoNotification n : fixtures::manyArrivals(user, at, count)) {
    n.id = id++;
    list.append(n);
  }
}

namespace features {

void notifications(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  // Replaces the whole list, so it must run before the help requests are appended and before any
  // request or sign-in adds to it.
  backend.state<Notifications>().list = fixtures::notifications(backend.data().users, backend.startedAt());
  // The help requests raised before the start are notifications too, numbered after the others.
  for (DemoNotification n : fixtures::helpRequests(backend.data(), backend.startedAt())) {
    // Each request is appended before the next asks for its id; after the ten fixtures the first
    // gets 11.
    n.id = backend.state<Notifications>().nextId();
    backend.state<Notifications>().list.append(n);
  }

  // A freshly signed-in demo user sees a few recent ones.
  backend.onSessionOpened([demo](qint64 id) {
    // An id without a user raises nothing. The time is that of the sign-in, not the backend's
    // start, so these are newer than the fixtures.
    if (const DemoUser* user = demo->data().userById(id))
      demo->state<Notifications>().raiseArrivals(*user, QDateTime::currentDateTime());
  });
  // With the large lists, many more after the few: the notification list at its longest.
  backend.onLargeLists([demo](int records) {
    // `records` is captured by value: the inner callback runs at a later sign-in, when the outer
    // call's parameter is gone.
    demo->onSessionOpened([demo, records](qint64 id) {
      if (const DemoUser* user = demo->data().userById(id))
        demo->state<Notifications>().raiseManyArrivals(*user, QDateTime::currentDateTime(), records);
    });
  });

  backend.on(QStringLiteral("notification/send_notfication.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               Notifications& sent = demo->state<Notifications>();
               DemoNotification n;
               n.id = sent.nextId();
               // Kept as the sender wrote it. A fetch parses it with kDateTimeFormat and passes
               // over a notification whose time does not parse.
               n.timestamp = request.field(QStringLiteral("timestamp"));
               n.title = request.field(QStringLiteral("title"));
               n.body = request.field(QStringLiteral("body"));
               n.topic = request.field(QStringLiteral("topic"));
               n.content = request.field(QStringLiteral("content"));
               n.type = request.field(QStringLiteral("type"));
               n.page = request.field(QStringLiteral("page"));
               sent.list.append(n);
               return success();
             });

  backend.on(QStringLiteral("notification/fetch_notifications.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const QStringList topics = listField(request, QStringLiteral("topic"));
               const QDateTime since =
                   QDateTime::fromString(request.field(QStringLiteral("time")), kDateTimeFormat);
               // Without a readable starting time nothing can be compared, so the request fails
               // instead of returning the whole history.
               if (!since.isValid()) return failure();
               // Holds the parsed time, so that sorting need not parse it again, and a pointer
               // into the stored list, which therefore must not change until the rows are built.
               struct Match {
                 QDateTime at;
                 const DemoNotification* notification;
               };
               QList<Match> matches;
               for (const DemoNotification& n : demo->state<Notifications>().list) {
                 const QDateTime at = QDateTime::fromString(n.timestamp, kDateTimeFormat);
                 // The bound is inclusive: with a `time` of 08:00:00, a notification stamped
                 // 08:00:00 is returned too. Topics must match exactly, letter case included.
                 if (at.isValid() && at >= since && topics.contains(n.topic)) matches.append({at, &n});
               }
               // Newest first; of two sent in the same second, the later one first.
               std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
                 return a.at != b.at ? a.at > b.at : a.notification->id > b.notification->id;
               });
               QJsonArray rows;
               for (const Match& match : matches) rows.append(match.notification->row());
               // No match is still a success, with an empty array.
               return success(rows);
             });
}

}  // namespace features

}  // namespace demo
