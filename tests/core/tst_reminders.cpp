/*
 * Drives reminders and push topics from the application's services through the engine's channels
 * into the real plugins and their JSON files. A Rig joins these on one test engine, with a clock
 * that stands still until a test moves it and a sink that records reminders instead of displaying
 * them. A typical test schedules a reminder or writes the file, moves the clock, then spins the
 * event loop until the plugin's timer reads the new time. The last tests run the desktop sink
 * against a private D-Bus daemon and put notices on a visible window.
 */
#include "test_await.h"
#include "test_engine.h"

#include "app_host.h"
#include "control/notification/notification_service.h"
#include "control/notification/push_messaging.h"
#include "model/class/app_exception.h"

#include "plugins/local_notifications/local_notifications_plugin.h"
#include "plugins/local_notifications/notification_sink.h"
#include "plugins/push_messaging/push_messaging_plugin.h"
#include "plugins/timezone/timezone_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace std::chrono_literals;
using engine::ChannelResult;
using testing_support::await;
using testing_support::TestEngine;
namespace channel = engine::plugin_channels;

namespace {

// Far enough ahead that every reminder date of these tests is in its future.
const QDateTime kStart(QDate(2029, 6, 1), QTime(0, 0), QTimeZone::utc());

// The reminders' clock: stands still until the test moves it.
class ManualClock {
 public:
  QDateTime now() const { return m_now; }
  // Moving the clock wakes nobody. The plugin sees the new time at its next timer step, so tests
  // keep the steps short and poll with the QTRY_ macros after a move.
  void set(const QDateTime& moment) { m_now = moment; }
  void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }

 private:
  // Midnight UTC is 03:00 in Baghdad, which is why moments near the clock's start appear in the
  // tests as "2029-06-01T02:59..." or "T04:00..." with +03:00.
  QDateTime m_now = kStart;
};

class FakeSink : public NotificationSink {
 public:
  void show(const Reminder& reminder) override { shown.append(reminder); }
  QList<Reminder> shown;
};

// The texts and arguments are taken by value so that they live in the coroutine's frame across the
// suspension. `channels` is a reference and must outlive the task.
QCoro::Task<ChannelResult> callTask(engine::Channels& channels, QString name, QString method,
                                    QVariant arguments) {
  ChannelResult result = co_await channels.call(name, method, arguments);
  co_return result;
}

// Waits for the coroutine to end, so a test can check a channel's answer in straight-line code.
// Without arguments the plugin receives an invalid QVariant.
ChannelResult call(engine::Channels& channels, const QString& name, const QString& method,
                   const QVariant& arguments = {}) {
  return await(callTask(channels, name, method, arguments));
}

// The wall-clock date and time `instant` reads as in `zone`, without any zone of its own.
QDateTime wallClock(const QDateTime& instant, const char* zone) {
  // Converts first and drops the zone afterwards: kStart plus 300 ms becomes 03:00:00.300 on 1
  // June for Baghdad. Only the fields of the result have meaning, so the zone given here must be
  // the one the time-zone plugin reports to the service.
  const QDateTime there = instant.toTimeZone(QTimeZone(zone));
  return QDateTime(there.date(), there.time());
}

// The id is a QVariant and the moment plain text so that a test can send wrong types and malformed
// dates. An invalid id still leaves the key "id" in the map, with no value behind it.
QVariantMap scheduleArguments(QVariant id, const QString& when, const QString& zone = "Asia/Baghdad") {
  QVariantMap arguments;
  arguments.insert("id", id);
  arguments.insert("title", "Title");
  arguments.insert("body", "Body");
  arguments.insert("payload", "payload");
  arguments.insert("when", when);
  arguments.insert("timeZone", zone);
  return arguments;
}

QDateTime utcAt(int year, int month, int day, int hour, int minute) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Sets just what a sink displays; moment, zone and payload keep their defaults, so this reminder
// is for handing to a sink, not for scheduling.
Reminder makeReminder(qint32 id, const QString& body) {
  Reminder reminder;
  reminder.id = id;
  reminder.title = "Task Reminder";
  reminder.body = body;
  return reminder;
}

bool writeFile(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  // The order counts: the folder must exist before QSaveFile can open its temporary file there.
  // The target is replaced at commit(), so a failed or short write returns false and leaves
  // earlier content in place.
  return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
         file.write(content) == content.size() && file.commit();
}

// A missing file, broken JSON and a top-level array all come back as an empty object, so callers
// need no error path of their own.
QJsonObject readJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Ids come in the file's order. A missing file gives the same empty list as a file without
// reminders, and an id that is not an integer would appear as 0.
QList<int> storedIds(const QString& path) {
  QList<int> ids;
  for (const QJsonValue& item : readJson(path).value("reminders").toArray()) ids.append(item["id"].toInt());
  return ids;
}

// Asks for read and write by the owner and for no bit of group or others: mode 0600 passes, 0640
// fails. A missing file has no permissions and fails too.
bool isOwnerOnly(const QString& path) {
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions permissions = QFile::permissions(path);
  return (permissions & QFileDevice::ReadOwner) && (permissions & QFileDevice::WriteOwner) &&
         !(permissions & others);
}

// A test engine with the real time-zone, push and local-notification plugins, their files in its
// temporary folder, the reminders on a manual clock and a recording sink; and an application host
// on it. The reminder plugin can be stopped and started again on the same file, as a restart does.
class Rig {
 public:
  // The plugins start in the body, when engine, clock, sink and host already exist. The short
  // default step makes a plugin notice a moved clock within about 20 ms.
  explicit Rig(std::chrono::milliseconds maxStep = 20ms) : m_maxStep(maxStep), m_app(m_engine.engine()) {
    setZone("Asia/Baghdad");
    startPush();
    startReminders();
  }
  // The plugins go first, while the engine and channels they were registered with are still alive.
  // If one is gone already, its QPointer is null and the delete does nothing.
  ~Rig() {
    delete m_reminders.data();
    delete m_push.data();
  }

  engine::Channels& channels() { return m_engine.channels(); }
  AppHost& app() { return m_app; }
  NotificationService& service() { return NotificationService::instance(m_app); }
  LocalNotificationsPlugin* reminders() const { return m_reminders; }
  PushMessagingPlugin* push() const { return m_push; }
  ManualClock& clock() { return *m_clock; }
  const QList<Reminder>& shown() const { return m_sink->shown; }

  QString remindersFile() const { return QDir(m_engine.folder()).absoluteFilePath("data/reminders.json"); }
  QString topicsFile() const { return QDir(m_engine.folder()).absoluteFilePath("data/push_topics.json"); }

  // Registering again replaces the zone answered so far, so a test can change it at any point.
  // Reminders already scheduled keep the zone they were given.
  void setZone(const QString& zone) { timezone_plugin::registerWith(channels(), zone); }

  // Ends the running plugin before the next one opens the same file and channel. Clock and sink
  // are handed on, so time and the list of shown reminders continue across the restart. Pointers
  // and signal spies taken from the old plugin are of no use afterwards.
  void startReminders() {
    delete m_reminders.data();
    LocalNotificationsOptions options;
    options.filePath = remindersFile();
    options.maxStep = m_maxStep;
    options.sink = m_sink;
    // Captures the shared pointer by value, so the clock lives as long as the plugin can ask for
    // the time.
    options.now = [clock = m_clock] { return clock->now(); };
    m_reminders = LocalNotificationsPlugin::registerWith(channels(), &m_engine.engine(), options);
  }
  // Leaves reminders() null until startReminders(). Tests use this gap to put a file in place,
  // which the next start then reads.
  void stopReminders() { delete m_reminders.data(); }

  void startPush() {
    delete m_push.data();
    m_push = PushMessagingPlugin::registerWith(channels(), &m_engine.engine(), topicsFile());
  }

  // Asks through the service and the channel, as the application would, whereas
  // reminders()->pending() looks straight into the plugin.
  QList<PendingNotification> pending() {
    return await(service().localNotifications.pendingNotificationRequests());
  }

 private:
  std::chrono::milliseconds m_maxStep;
  // Must stay above m_app: the host is built on this engine, and members are destroyed in reverse
  // order, so the engine outlives the host.
  TestEngine m_engine;
  std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
  // Shared with the plugin rather than owned by it, so the record of shown reminders survives a
  // restart and can prove that one was not shown twice.
  std::shared_ptr<FakeSink> m_sink = std::make_shared<FakeSink>();
  AppHost m_app;
  // QPointers turn null when a plugin is deleted, which makes repeated stops and starts harmless.
  QPointer<LocalNotificationsPlugin> m_reminders;
  QPointer<PushMessagingPlugin> m_push;
};

}  // namespace

// A bus of the test's own, from the machine's dbus-daemon: the desktop's session bus is never used.
class PrivateBus {
 public:
  // Leaves the address empty when the program is missing or does not start, so the test can skip
  // instead of failing.
  PrivateBus() {
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty()) return;
    m_daemon.start(program,
                   {"--session", "--nofork", "--print-address=1", "--address=unix:dir=" + m_dir.path()});
    if (!m_daemon.waitForStarted(5000)) return;
    // Output may arrive in pieces, so this waits on until a whole line is there. It gives up when
    // five seconds pass without output or the daemon ends.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
  }
  // Qt keeps named connections for the whole process and hands the old one out again for a known
  // name. Unless they are dropped here, the next data row would get a connection to a daemon that
  // is dead by then. Waiting after kill() keeps QProcess from being destroyed while its child
  // still runs.
  ~PrivateBus() {
    for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
  }
  bool isUp() const { return !m_address.isEmpty(); }
  // Notes the name so that the destructor can drop the connection. Two clients on this bus need
  // two different names, or both would share one connection.
  QDBusConnection connect(const QString& name) {
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
  }

 private:
  // Holds the daemon's socket. Declared before the process so that the folder is removed after the
  // process object is gone.
  QTemporaryDir m_dir;
  QProcess m_daemon;
  QString m_address;
  QStringList m_names;
};

// The desktop's notification service as the sink sees it; records every call.
class FakeDesktopNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  QList<QVariantList> calls;

 public slots:
  // The parameter types make up the D-Bus signature (QVariantMap is a{sv}, for instance), so
  // changing one would stop the sink's call from finding this slot. The count is taken after
  // appending, so the ids returned run 1, 2, 3 and never 0.
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout) {
    calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return uint(calls.size());
  }
};

// A function ending in _data fills a table, and Qt Test runs its namesake once per row. Rigs are
// local to a test function, so no clock, file or subscription carries over from one row to the
// next.
class TestReminders : public QObject {
  Q_OBJECT
 private slots:
  // Sends the standard paths to test locations, so code that asks for them stays away from the
  // user's own data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The time-zone plugin.
  void timeZonePluginNamesTheZone_data() {
    QTest::addColumn<QString>("injected");
    QTest::addColumn<QString>("expected");
    QTest::newRow("injected") << QString("Asia/Baghdad") << QString("Asia/Baghdad");
    // Without an injected zone the plugin answers with the machine's. The expected id is read at
    // run time, so the row holds wherever it runs.
    QTest::newRow("the machine's") << QString() << QString::fromUtf8(QTimeZone::systemTimeZoneId());
  }

  void timeZonePluginNamesTheZone() {
    QFETCH(QString, injected);
    QFETCH(QString, expected);
    engine::Channels channels;
    timezone_plugin::registerWith(channels, injected);
    const ChannelResult answer = call(channels, channel::kTimezone, "getLocalTimezone");
    QVERIFY(answer.ok);
    QCOMPARE(answer.value.typeId(), QMetaType::QString);
    QCOMPARE(answer.value.toString(), expected);
    // Had the machine no zone id, the comparison above could pass on two empty texts; this keeps
    // such a pass from counting.
    QVERIFY(!expected.isEmpty());
    QVERIFY(call(channels, channel::kTimezone, "getTimezone").isNoHandler());
  }

  // Scheduling through the application's service.
  void scheduledReminderFires() {
    Rig rig;
    // Markup and Arabic reach the sink as they were written.
    const QString text = QString::fromUtf8("<b>زيارة</b> Dr. A & B");
    await(rig.service().showScheduledNotification(42, wallClock(kStart.addMSecs(300), "Asia/Baghdad"), text));
    QCOMPARE(rig.pending().size(), 1);
    QCOMPARE(storedIds(rig.remindersFile()), QList<int>{42});
    QVERIFY(isOwnerOnly(rig.remindersFile()));
    // The clock still reads kStart, so even on a slow machine the reminder cannot come due before
    // the test moves time.
    QVERIFY(rig.shown().isEmpty());

    rig.clock().advance(300);
    // The clock now reads exactly the due moment, not a later one, so this also shows that "equal"
    // counts as due.
    QTRY_COMPARE(rig.shown().size(), 1);
    const Reminder shown = rig.shown().first();
    QCOMPARE(shown.id, 42);
    QCOMPARE(shown.title, QString("Task Reminder"));
    QCOMPARE(shown.body, text);
    QCOMPARE(shown.payload, QString("payload"));
    // QDateTime compares instants, so a UTC value equals the same moment in Baghdad. The zone
    // therefore needs its own check.
    QCOMPARE(shown.when, kStart.addMSecs(300));
    QCOMPARE(shown.timeZone, QString("Asia/Baghdad"));
    // Gone from the plugin and its file, and nothing left to wake for.
    QVERIFY(rig.pending().isEmpty());
    QVERIFY(storedIds(rig.remindersFile()).isEmpty());
    QVERIFY(!rig.reminders()->isArmed());
  }

  // The second date is earlier than the first, so the plugin must take over the new moment as well
  // as the new text. A reminder kept beside it would show in the count and in the file's ids.
  void schedulingAnIdAgainReplacesIt() {
    Rig rig;
    await(rig.service().showScheduledNotification(3, wallClock(kStart.addDays(2), "Asia/Baghdad"), "first"));
    await(rig.service().showScheduledNotification(3, wallClock(kStart.addDays(1), "Asia/Baghdad"), "second"));
    const QList<PendingNotification> pending = rig.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().id, 3);
    QCOMPARE(pending.first().body, QString("second"));
    QCOMPARE(pending.first().when, kStart.addDays(1));
    QCOMPARE(storedIds(rig.remindersFile()), QList<int>{3});
  }

  void cancelRemovesOnlyThatReminder() {
    Rig rig;
    await(rig.service().showScheduledNotification(1, wallClock(kStart.addMSecs(100), "Asia/Baghdad"), "one"));
    await(rig.service().showScheduledNotification(2, wallClock(kStart.addMSecs(200), "Asia/Baghdad"), "two"));
    await(rig.service().cancelNotification(1));
    await(rig.service().cancelNotification(99));  // none: nothing happens
    QCOMPARE(storedIds(rig.remindersFile()), QList<int>{2});
    QCOMPARE(rig.pending().size(), 1);

    // Both moments pass at once: a cancelled reminder would be shown along with the other.
    rig.clock().advance(200);
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(rig.shown().first().id, 2);

    // Reminder 2 has left the set by being shown, so two new ones give cancelAll() something to
    // remove. With the set empty the timer must be off as well.
    await(rig.service().showScheduledNotification(5, wallClock(kStart.addDays(1), "Asia/Baghdad"), "five"));
    await(rig.service().showScheduledNotification(6, wallClock(kStart.addDays(2), "Asia/Baghdad"), "six"));
    await(rig.service().localNotifications.cancelAll());
    QVERIFY(rig.pending().isEmpty());
    QVERIFY(storedIds(rig.remindersFile()).isEmpty());
    QVERIFY(!rig.reminders()->isArmed());
  }

  void serviceIdsAndMoments_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("offsetMs");  // of the moment from the clock
    QTest::addColumn<QString>("message");  // empty: accepted
    const QString past = "Must be a date in the future";
    const QString badId = "The id must be a signed 32-bit integer";
    QTest::newRow("a minute ago") << qint64(1) << qint64(-60000) << past;
    QTest::newRow("now is not in the future") << qint64(1) << qint64(0) << past;
    // The LL has to be on the first factor: the product, 31,536,000,000, does not fit in a 32-bit
    // int.
    QTest::newRow("a year ago") << qint64(1) << qint64(-365LL * 24 * 3600 * 1000) << past;
    // Together with the row for 0 ms this pins the rule as strictly later than the clock.
    QTest::newRow("a millisecond ahead") << qint64(1) << qint64(1) << QString();
    // The refused ids lie just outside the signed 32-bit range, and the two accepted limits at the
    // end of the table lie just inside it.
    QTest::newRow("id 2^31") << qint64(2147483648LL) << qint64(60000) << badId;
    QTest::newRow("id -2^31-1") << qint64(-2147483649LL) << qint64(60000) << badId;
    QTest::newRow("id 2^32 + 1 (not cut to 1)") << qint64(4294967297LL) << qint64(60000) << badId;
    QTest::newRow("id -2^31") << qint64(std::numeric_limits<qint32>::min()) << qint64(60000) << QString();
    QTest::newRow("id 2^31-1") << qint64(std::numeric_limits<qint32>::max()) << qint64(60000) << QString();
  }

  void serviceIdsAndMoments() {
    QFETCH(qint64, id);
    QFETCH(qint64, offsetMs);
    QFETCH(QString, message);
    const QString badId = "The id must be a signed 32-bit integer";
    Rig rig;
    // The offset is applied to the instant before the zone is dropped: -60000 ms becomes 02:59:00
    // in Baghdad, a minute behind the clock's 03:00.
    const QDateTime moment = wallClock(kStart.addMSecs(offsetMs), "Asia/Baghdad");
    if (message.isEmpty()) {
      await(rig.service().showScheduledNotification(id, moment, "x"));
      const QList<PendingNotification> pending = rig.pending();
      QCOMPARE(pending.size(), 1);
      QCOMPARE(qint64(pending.first().id), id);
      // The cast to int loses nothing, because rows that get this far hold ids within 32 bits.
      QCOMPARE(storedIds(rig.remindersFile()), QList<int>{int(id)});
      await(rig.service().cancelNotification(id));
      QVERIFY(rig.pending().isEmpty());
      return;
    }
    // Caught by hand because the exception's texts are compared too; text() is the message with
    // "Exception: " in front.
    try {
      await(rig.service().showScheduledNotification(id, moment, "x"));
      // Reached when nothing was thrown. QFAIL ends the function, so the checks below run after a
      // refusal and show that it left nothing behind.
      QFAIL("the reminder was scheduled");
    } catch (const AppException& error) {
      QCOMPARE(error.message(), std::optional<QString>(message));
      QCOMPARE(error.text(), "Exception: " + message);
    }
    QVERIFY(rig.pending().isEmpty());
    QVERIFY(rig.shown().isEmpty());
    // An id the service refuses to schedule it refuses to cancel as well.
    if (message == badId) QVERIFY_THROWS_EXCEPTION(AppException, await(rig.service().cancelNotification(id)));
  }

  void outOfRangeIdIsRefusedBeforeAskingThePlugin() {
    TestEngine host;
    AppHost app(host.engine());
    int calls = 0;
    // Takes the place of both plugins, so a call on either channel is counted. It answers true to
    // whatever is asked, which is enough because the test looks at the count and not at the
    // answers.
    const engine::MethodHandler counting = [&calls](const QString&, const QVariant&,
                                                    const engine::ChannelReply& reply) {
      ++calls;
      reply.success(true);
    };
    host.channels().setHandler(channel::kTimezone, counting);
    host.channels().setHandler(channel::kLocalNotifications, counting);
    NotificationService& service = NotificationService::instance(app);
    QCOMPARE(&NotificationService::instance(app), &service);
    QVERIFY_THROWS_EXCEPTION(AppException, await(service.showScheduledNotification(
                                               std::numeric_limits<qint64>::max(), kStart.addDays(1), "x")));
    QVERIFY_THROWS_EXCEPTION(AppException, await(service.cancelNotification(-2147483649LL)));
    // Zero means the id is checked before the zone is asked for, not merely before the reminder is
    // sent.
    QCOMPARE(calls, 0);
    // A valid id does reach both plugins.
    await(service.showScheduledNotification(7, kStart.addDays(1), "x"));
    // One call asks for the zone and one schedules the reminder.
    QCOMPARE(calls, 2);
  }

  void momentIsReadInTheZone_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("moment");  // a wall-clock time, in the machine's zone as far as Qt knows
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("when");
    const auto row = [](const char* name, const char* zone, QDateTime moment, QDateTime utc,
                        const char* when) {
      QTest::newRow(name) << QString(zone) << moment << utc << QString(when);
    };
    const QDateTime nine(QDate(2030, 12, 20), QTime(9, 0));
    // Baghdad is three hours ahead of UTC, so 09:00 there is 06:00 UTC; with Kolkata's 5:30 the
    // same fields give 03:30.
    row("Baghdad", "Asia/Baghdad", nine, utcAt(2030, 12, 20, 6, 0), "2030-12-20T09:00:00+03:00");
    row("Kolkata, a half hour", "Asia/Kolkata", nine, utcAt(2030, 12, 20, 3, 30),
        "2030-12-20T09:00:00+05:30");
    // This row and the next use one zone and one time of day, but four hours behind UTC in July
    // (13:00) and five in January (14:00). The offset must belong to the reminder's date, not to
    // the day of scheduling.
    row("New York, summer", "America/New_York", QDateTime(QDate(2030, 7, 1), QTime(9, 0)),
        utcAt(2030, 7, 1, 13, 0), "2030-07-01T09:00:00-04:00");
    row("New York, winter", "America/New_York", QDateTime(QDate(2030, 1, 15), QTime(9, 0)),
        utcAt(2030, 1, 15, 14, 0), "2030-01-15T09:00:00-05:00");
    // The clocks jump from 02:00 to 03:00 that night, so 02:30 does not exist. It is read with the
    // offset from before the jump: 02:30 minus one hour is 01:30 UTC, which the new offset of two
    // hours shows as 03:30.
    row("Berlin, a time the clocks skip", "Europe/Berlin", QDateTime(QDate(2030, 3, 31), QTime(2, 30)),
        utcAt(2030, 3, 31, 1, 30), "2030-03-31T03:30:00+02:00");
    // 09:00 marked as UTC is still taken as 09:00 in Baghdad and becomes 06:00 UTC; it is not
    // converted to 12:00 local time.
    row("only the fields of a UTC moment count", "Asia/Baghdad", utcAt(2030, 12, 20, 9, 0),
        utcAt(2030, 12, 20, 6, 0), "2030-12-20T09:00:00+03:00");
  }

  void momentIsReadInTheZone() {
    QFETCH(QString, zone);
    QFETCH(QDateTime, moment);
    QFETCH(QDateTime, utc);
    QFETCH(QString, when);
    Rig rig;
    rig.setZone(zone);
    await(rig.service().showScheduledNotification(11, moment, "x"));
    // Goes to the channel directly to see the text that crosses it, offset included, before the
    // client turns it into a date.
    const ChannelResult pending =
        call(rig.channels(), channel::kLocalNotifications, "pendingNotificationRequests");
    QVERIFY(pending.ok);
    QCOMPARE(pending.value.toList().size(), 1);
    QCOMPARE(pending.value.toList().first().toMap().value("when").toString(), when);
    const QList<Reminder> reminders = rig.reminders()->pending();
    QCOMPARE(reminders.first().when.toUTC(), utc);
    QCOMPARE(reminders.first().timeZone, zone);
    // The offset in "when" fixes the instant but does not name a zone, so the file has to keep the
    // zone's id beside it.
    QCOMPARE(readJson(rig.remindersFile())["reminders"][0]["timeZone"].toString(), zone);
  }

  void zoneFallsBackToTheSystemWhenThePluginCannotAnswer() {
    Rig rig;
    // Takes over the channel from the plugin the Rig registered; from here on asking for the zone
    // fails.
    rig.channels().setHandler(channel::kTimezone,
                              [](const QString&, const QVariant&, const engine::ChannelReply& reply) {
                                reply.error("unavailable", "no zone");
                              });
    const QDateTime moment(QDate(2030, 7, 1), QTime(9, 0));
    await(rig.service().showScheduledNotification(12, moment, "x"));
    // The expected value is built from the same fields in the machine's zone, so the test does not
    // depend on where it runs.
    const QTimeZone system = QTimeZone::systemTimeZone();
    const Reminder stored = rig.reminders()->pending().first();
    QCOMPARE(stored.timeZone, QString::fromUtf8(system.id()));
    QCOMPARE(stored.when, QDateTime(moment.date(), moment.time(), system));
  }

  // The plugin's own checks and its file.
  void pluginRefusals_data() {
    // These rows call the channel without the service in between, so a refusal here is the
    // plugin's own and does not lean on the service's checks.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");  // empty: not checked
    const auto row = [](const char* name, const char* method, const QVariantMap& arguments,
                        const QString& code, const QString& message = {}) {
      QTest::newRow(name) << QString(method) << arguments << code << message;
    };
    // This is 06:00 UTC on 2 June, thirty hours after the clock's start. Being valid for Baghdad,
    // it leaves the argument named by the row as the one reason to refuse.
    const QString future = "2029-06-02T09:00:00+03:00";
    const QString badId = "The id must be a signed 32-bit integer";
    row("id as text", "zonedSchedule", scheduleArguments("7", future), "invalid-id", badId);
    // QVariant would turn 1.5, or the text "7" above, into an int without complaint, so the plugin
    // has to look at the type and the fraction before converting.
    row("fractional id", "zonedSchedule", scheduleArguments(1.5, future), "invalid-id", badId);
    row("id 2^31", "zonedSchedule", scheduleArguments(2147483648LL, future), "invalid-id", badId);
    row("id 2^31 as a number", "zonedSchedule", scheduleArguments(2147483648.0, future), "invalid-id", badId);
    row("no id", "zonedSchedule", scheduleArguments(QVariant(), future), "invalid-id", badId);
    row("a moment without offset", "zonedSchedule", scheduleArguments(1, "2029-06-02T09:00:00"),
        "invalid-date");
    row("not a moment", "zonedSchedule", scheduleArguments(1, "tomorrow"), "invalid-date");
    // Baghdad is at +03:00 on that date, so the text contradicts the zone. It is refused rather
    // than settled in favour of one of the two.
    row("an offset that is not the zone's", "zonedSchedule",
        scheduleArguments(1, "2029-06-02T09:00:00+00:00"), "invalid-date");
    // Equals 23:59:59.999 UTC on 31 May, one millisecond before the clock's time.
    row("a millisecond ago", "zonedSchedule", scheduleArguments(1, "2029-06-01T02:59:59.999+03:00"),
        "invalid-date", "Must be a date in the future");
    row("unknown zone", "zonedSchedule", scheduleArguments(1, future, "Mars/Olympus"), "invalid-timezone");
    row("no zone", "zonedSchedule", scheduleArguments(1, future, QString()), "invalid-timezone");
    QVariantMap numericTitle = scheduleArguments(1, future);
    numericTitle.insert("title", 5);
    row("a title that is not text", "zonedSchedule", numericTitle, "invalid-arguments");
    row("cancel, id as text", "cancel", QVariantMap{{"id", "1"}}, "invalid-id", badId);
    row("cancel, id -2^31-1", "cancel", QVariantMap{{"id", -2147483649LL}}, "invalid-id", badId);
    // An unknown method gets the engine's own "no handler" code, which a caller can tell from a
    // refusal of bad arguments.
    row("unknown method", "show", QVariantMap(), engine::kNoHandler);
  }

  void pluginRefusals() {
    QFETCH(QString, method);
    QFETCH(QVariantMap, arguments);
    QFETCH(QString, code);
    QFETCH(QString, message);
    Rig rig;
    const ChannelResult answer = call(rig.channels(), channel::kLocalNotifications, method, arguments);
    QVERIFY(!answer.ok);
    QCOMPARE(answer.errorCode, code);
    if (!message.isEmpty()) QCOMPARE(answer.errorMessage, message);
    // A refusal leaves no trace: nothing is pending, and the file is not even created.
    QVERIFY(rig.reminders()->pending().isEmpty());
    QVERIFY(!QFile::exists(rig.remindersFile()));
  }

  void pluginTakesTheZonesOffsets_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("shownAs");
    const auto row = [](const char* name, const char* when, const char* zone, QDateTime utc,
                        const char* shownAs) {
      QTest::newRow(name) << QString(when) << QString(zone) << utc << QString(shownAs);
    };
    // "Z" is accepted on input but comes back as +00:00, and an offset without colon comes back
    // with one, so the output has a single form.
    row("Z in UTC", "2029-06-02T09:00:00Z", "UTC", utcAt(2029, 6, 2, 9, 0), "2029-06-02T09:00:00+00:00");
    row("an offset without colon", "2029-06-02T09:00:00+0300", "Asia/Baghdad", utcAt(2029, 6, 2, 6, 0),
        "2029-06-02T09:00:00+03:00");
    // The hour the clocks go back is there twice; the offset says which one.
    row("a repeated hour, first", "2030-10-27T02:30:00+02:00", "Europe/Berlin", utcAt(2030, 10, 27, 0, 30),
        "2030-10-27T02:30:00+02:00");
    // The wall-clock time is the same as in the row before, yet 02:30 at +01:00 is 01:30 UTC, an
    // hour after 00:30 UTC. Dropping the offset would make the two the same.
    row("a repeated hour, second", "2030-10-27T02:30:00+01:00", "Europe/Berlin", utcAt(2030, 10, 27, 1, 30),
        "2030-10-27T02:30:00+01:00");
  }

  void pluginTakesTheZonesOffsets() {
    QFETCH(QString, when);
    QFETCH(QString, zone);
    QFETCH(QDateTime, utc);
    QFETCH(QString, shownAs);
    Rig rig;
    const ChannelResult answer = call(rig.channels(), channel::kLocalNotifications, "zonedSchedule",
                                      scheduleArguments(20, when, zone));
    QVERIFY2(answer.ok, qPrintable(answer.errorMessage));
    QCOMPARE(answer.value, QVariant(true));
    QCOMPARE(rig.reminders()->pending().first().when.toUTC(), utc);
    const ChannelResult pending =
        call(rig.channels(), channel::kLocalNotifications, "pendingNotificationRequests");
    // value(0) gives an empty entry when the list is empty, so a missing reminder fails the
    // comparisons below instead of reading past the end.
    const QVariantMap first = pending.value.toList().value(0).toMap();
    QCOMPARE(first.value("when").toString(), shownAs);
    QCOMPARE(first.value("id"), QVariant(20));
  }

  void reminderSurvivesRestart() {
    Rig rig;
    const QDateTime due = kStart.addSecs(3600);
    await(rig.service().showScheduledNotification(5, wallClock(due, "Asia/Baghdad"), "after the restart"));
    // From here the file is the one place that still holds the reminder.
    rig.stopReminders();
    QVERIFY(isOwnerOnly(rig.remindersFile()));

    rig.startReminders();
    const QList<PendingNotification> pending = rig.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().id, 5);
    QCOMPARE(pending.first().title, QString("Task Reminder"));
    QCOMPARE(pending.first().body, QString("after the restart"));
    QCOMPARE(pending.first().payload, QString("payload"));
    QCOMPARE(pending.first().when, due);
    // Equal instants would hide a reminder restored in UTC, so the offset of three hours is
    // checked as well.
    QCOMPARE(pending.first().when.offsetFromUtc(), 3 * 3600);
    // The start alone must set the timer, since nothing is scheduled after the restart that could
    // do it.
    QVERIFY(rig.reminders()->isArmed());
    QVERIFY(rig.shown().isEmpty());

    rig.clock().set(due);
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(rig.shown().first().id, 5);
    QCOMPARE(rig.shown().first().when, due);
    QCOMPARE(rig.shown().first().when.timeZone(), QTimeZone("Asia/Baghdad"));
  }

  void missedReminderIsShownOnceAtStart() {
    Rig rig;
    rig.stopReminders();
    // Written while the application was closed: one due during the closed hours, one next month.
    const auto stored = [](int id, const QString& body, const QString& when) {
      return QJsonObject{{"id", id},     {"title", "Task Reminder"},  {"body", body}, {"payload", "payload"},
                         {"when", when}, {"timeZone", "Asia/Baghdad"}};
    };
    // The first entry is due at 01:00 UTC and the clock will read 02:00, so it is an hour late.
    // The third has its id as text; it is dropped by itself, and the two good entries beside it
    // are kept.
    QJsonArray list{stored(1, "missed", "2029-06-01T04:00:00+03:00"),
                    stored(2, "next month", "2029-07-01T09:00:00+03:00"),
                    QJsonObject{{"id", "3"}, {"when", "2029-06-01T04:00:00+03:00"}}};  // unreadable: dropped
    QVERIFY(writeFile(rig.remindersFile(), QJsonDocument(QJsonObject{{"reminders", list}}).toJson()));
    // Set before the start, because the plugin compares the stored moments with the clock once it
    // runs.
    rig.clock().set(kStart.addSecs(2 * 3600));

    rig.startReminders();
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(rig.shown().first().id, 1);
    QCOMPARE(rig.shown().first().body, QString("missed"));
    // The file has been written anew: the shown reminder and the unreadable entry are both gone
    // from it.
    QCOMPARE(storedIds(rig.remindersFile()), QList<int>{2});
    QCOMPARE(rig.pending().size(), 1);

    // The next start finds only the future one.
    rig.startReminders();
    QCOMPARE(rig.pending().size(), 1);
    QCOMPARE(rig.pending().first().id, 2);
    QCOMPARE(rig.shown().size(), 1);
  }

  void damagedFileIsMovedAside_data() {
    QTest::addColumn<QByteArray>("content");
    // The three rows fail at different depths: text that does not parse, valid JSON that is not an
    // object, and an object whose "reminders" is not a list.
    QTest::newRow("not JSON") << QByteArray("{\"reminders\": [");
    QTest::newRow("a list") << QByteArray("[]");
    QTest::newRow("no list of reminders") << QByteArray("{\"reminders\": 5}");
  }

  void damagedFileIsMovedAside() {
    QFETCH(QByteArray, content);
    Rig rig;
    rig.stopReminders();
    QVERIFY(writeFile(rig.remindersFile(), content));

    rig.startReminders();
    QVERIFY(rig.pending().isEmpty());
    // The end of the name varies, so the test searches by pattern and asks for exactly one match.
    const QStringList aside = QFileInfo(rig.remindersFile()).dir().entryList({"reminders.json.damaged-*"});
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(rig.remindersFile()).dir().filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Byte for byte the old content, so what the user had can still be looked at after the plugin
    // has started afresh.
    QCOMPARE(kept.readAll(), content);
    // And the plugin works on from an empty set.
    await(rig.service().showScheduledNotification(1, wallClock(kStart.addDays(1), "Asia/Baghdad"), "x"));
    QCOMPARE(storedIds(rig.remindersFile()), QList<int>{1});
  }

  // Timers.
  void farReminderRearmsInSteps() {
    Rig rig(30ms);
    QSignalSpy armed(rig.reminders(), &LocalNotificationsPlugin::armed);
    // Forty days: longer than a QTimer can wait at once.
    const QDateTime due = kStart.addDays(40);
    // Forty days are 3,456,000,000 ms, while a QTimer's int interval ends at 2,147,483,647. The
    // plugin therefore waits in steps and works out the time left anew at each one.
    await(rig.service().showScheduledNotification(8, wallClock(due, "Asia/Baghdad"), "far"));
    // The clock stands still, so the time left stays at forty days and each step is the full 30
    // ms. Several signals prove that the timer wakes and is set again without showing anything.
    QTRY_VERIFY(armed.count() >= 5);
    for (const QList<QVariant>& step : armed) QCOMPARE(step.first().toLongLong(), 30);
    QVERIFY(rig.shown().isEmpty());

    // Close to the moment the last step is the time left; the clock has not reached it yet.
    rig.clock().set(due.addMSecs(-10));
    // No event runs between moving the clock and this line, so the signals counted from here were
    // sent with 10 ms left. The smaller of 30 and 10 is chosen.
    armed.clear();
    QTRY_VERIFY(armed.count() >= 3);
    for (const QList<QVariant>& step : armed) QCOMPARE(step.first().toLongLong(), 10);
    QVERIFY(rig.shown().isEmpty());
    QCOMPARE(rig.pending().size(), 1);

    rig.clock().set(due);
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(rig.shown().first().id, 8);
  }

  void defaultStepKeepsFarTimersInRange() {
    Rig rig(LocalNotificationsOptions::kDefaultMaxStep);
    QSignalSpy armed(rig.reminders(), &LocalNotificationsPlugin::armed);
    await(rig.service().showScheduledNotification(1, wallClock(kStart.addDays(90), "Asia/Baghdad"), "x"));
    // With the long default step the timer is set once, during scheduling, and does not run out
    // while the test lasts.
    QCOMPARE(armed.count(), 1);
    const qint64 step = std::chrono::milliseconds(LocalNotificationsOptions::kDefaultMaxStep).count();
    QCOMPARE(armed.first().first().toLongLong(), step);
    // One day is 86,400,000 ms, well within the range of a QTimer's interval.
    QVERIFY(step <= 24LL * 3600 * 1000);
    QVERIFY(rig.reminders()->isArmed());
  }

  void reminderAcrossDaylightSavingFiresAtItsInstant() {
    Rig rig(20ms);
    rig.setZone("Europe/Berlin");
    // Scheduled in winter time for noon on the first day of summer time: 10:00 UTC, not 11:00.
    rig.clock().set(QDateTime(QDate(2030, 3, 30), QTime(12, 0), QTimeZone::utc()));
    // Noon is given as bare fields while Berlin is still at +01:00. The due moment must use the
    // offset of the next day, +02:00.
    await(rig.service().showScheduledNotification(9, QDateTime(QDate(2030, 3, 31), QTime(12, 0)), "noon"));
    const QDateTime due(QDate(2030, 3, 31), QTime(10, 0), QTimeZone::utc());
    rig.clock().set(due.addMSecs(-1));
    // Attached after the clock was moved to one millisecond before the moment, so these wakes all
    // happen with the reminder nearly due and must not show it.
    QSignalSpy armed(rig.reminders(), &LocalNotificationsPlugin::armed);
    QTRY_VERIFY(armed.count() >= 3);
    QVERIFY(rig.shown().isEmpty());
    rig.clock().set(due);
    QTRY_COMPARE(rig.shown().size(), 1);
    // The moment carries the summer offset, so it reads as 12:00 for the user and not as 11:00 or
    // 13:00.
    QCOMPARE(rig.shown().first().when.toString(Qt::ISODate), QString("2030-03-31T12:00:00+02:00"));
  }

  // Push topics.
  void pushTopicsArePersisted() {
    Rig rig;
    // Uses the channel directly so that a test sees the answer to each request, which the
    // application's push client does not hand back here.
    const auto send = [&rig](const QString& method, const QString& topic) {
      return call(rig.channels(), channel::kPushMessaging, method, QVariantMap{{"topic", topic}});
    };
    const auto topics = [&rig] {
      return call(rig.channels(), channel::kPushMessaging, "getSubscribedTopics").value.toStringList();
    };
    QVERIFY(topics().isEmpty());
    QVERIFY(send("subscribeToTopic", "zorv.news").ok);
    QVERIFY(send("subscribeToTopic", "user_12").ok);
    QVERIFY(send("subscribeToTopic", "user_12").ok);  // twice is once
    // The topics come back sorted, not in the order of subscription: "zorv.news" was added first
    // and is listed last.
    QCOMPARE(topics(), QStringList({"user_12", "zorv.news"}));
    QVERIFY(isOwnerOnly(rig.topicsFile()));

    // The new plugin knows just what the file holds, so what it lists next must have been saved
    // before.
    rig.startPush();
    QCOMPARE(topics(), QStringList({"user_12", "zorv.news"}));
    QVERIFY(send("unsubscribeFromTopic", "zorv.news").ok);
    // Leaving a topic that was never joined succeeds and changes nothing, so a caller may repeat
    // the request.
    QVERIFY(send("unsubscribeFromTopic", "never-subscribed").ok);
    QCOMPARE(topics(), QStringList({"user_12"}));

    rig.startPush();
    QCOMPARE(topics(), QStringList({"user_12"}));
    QCOMPARE(readJson(rig.topicsFile())["topics"].toArray(), QJsonArray{QJsonValue("user_12")});
    QVERIFY(call(rig.channels(), channel::kPushMessaging, "getToken").isNoHandler());
  }

  void pushClientReachesThePlugin() {
    Rig rig;
    PushMessaging::of(rig.app()).subscribeToTopic("zorv");
    PushMessaging::of(rig.app()).subscribeToTopic("user12");
    // The client's calls are not awaited, so the plugin is polled. Waiting here before
    // unsubscribing makes sure that the subscription has arrived and that its removal is what the
    // next check sees.
    QTRY_COMPARE(rig.push()->topics(), QStringList({"user12", "zorv"}));
    PushMessaging::of(rig.app()).unsubscribeFromTopic("zorv");
    QTRY_COMPARE(rig.push()->topics(), QStringList({"user12"}));
  }

  void topicValidation_data() {
    QTest::addColumn<QVariant>("topic");
    QTest::addColumn<bool>("valid");
    QTest::newRow("every allowed character") << QVariant("AZaz09_-.~%") << true;
    QTest::newRow("900 characters") << QVariant(QString(900, 'a')) << true;
    // One character over the limit; the row before it, with 900, is the longest topic accepted.
    QTest::newRow("901 characters") << QVariant(QString(901, 'a')) << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("a space") << QVariant("zorv news") << false;
    QTest::newRow("a slash") << QVariant("topics/zorv") << false;
    // In many regular expressions "$" also matches before a final line break, so a pattern that is
    // not anchored to the very end would let this topic through.
    QTest::newRow("a new line") << QVariant("zorv\n") << false;
    QTest::newRow("not ASCII") << QVariant(QString::fromUtf8("زورف")) << false;
    // As text, "12" would be allowed; it is refused because the argument is a number.
    QTest::newRow("a number") << QVariant(12) << false;
  }

  void topicValidation() {
    QFETCH(QVariant, topic);
    QFETCH(bool, valid);
    // isValidTopic() takes text, so the rows with a number or no topic at all are checked through
    // the channel alone.
    if (topic.typeId() == QMetaType::QString)
      QCOMPARE(PushMessagingPlugin::isValidTopic(topic.toString()), valid);
    Rig rig;
    QVariantMap arguments;
    if (topic.isValid()) arguments.insert("topic", topic);
    // Both methods must judge a topic alike. Subscribing comes first, so a valid topic is joined
    // and then left again.
    for (const QString method : {"subscribeToTopic", "unsubscribeFromTopic"}) {
      const ChannelResult answer = call(rig.channels(), channel::kPushMessaging, method, arguments);
      QCOMPARE(answer.ok, valid);
      if (!valid) QCOMPARE(answer.errorCode, QString("invalid-topic"));
    }
    // Holds for both kinds of row: a valid topic has been removed by the second call, and an
    // invalid one was never added.
    QVERIFY(rig.push()->topics().isEmpty());
  }

  // The desktop sink and its in-window fallback.
  void sinkRoute_data() {
    QTest::addColumn<bool>("bus");
    QTest::addColumn<bool>("service");
    QTest::addColumn<DesktopNotificationSink::Route>("route");
    QTest::newRow("no session bus") << false << false << DesktopNotificationSink::Route::Window;
    QTest::newRow("no service on the bus") << true << false << DesktopNotificationSink::Route::Window;
    QTest::newRow("the desktop's service") << true << true << DesktopNotificationSink::Route::Desktop;
  }

  void sinkRoute() {
    QFETCH(bool, bus);
    QFETCH(bool, service);
    QFETCH(DesktopNotificationSink::Route, route);
    PrivateBus privateBus;
    // The row without a bus needs no daemon, so it runs even where the others are skipped.
    if (bus && !privateBus.isUp()) QSKIP("no dbus-daemon on this machine");
    FakeDesktopNotifications desktop;
    if (service) {
      // The service gets a connection of its own, so the sink's call really crosses the bus, as it
      // would between two programs.
      QDBusConnection connection = privateBus.connect("velmora-test-desktop");
      // The object is registered before the name, so a client that sees the name can already reach
      // Notify.
      QVERIFY(connection.registerObject("/org/freedesktop/Notifications", &desktop,
                                        QDBusConnection::ExportAllSlots));
      QVERIFY(connection.registerService("org.freedesktop.Notifications"));
    }
    QMainWindow window;
    window.resize(640, 480);
    // A main window that has not been shown yet does not qualify; once it is visible, the same
    // call returns it.
    QVERIFY(!DesktopNotificationSink::noticeWindow());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(DesktopNotificationSink::noticeWindow(), &window);

    // Without a private bus: a connection that was never opened, as on a machine without a session bus.
    DesktopNotificationSink sink(bus ? privateBus.connect("velmora-test-sink")
                                     : QDBusConnection(QStringLiteral("velmora-test-no-bus")));
    // Attached before show(), because the signal may come at once or after the bus has answered.
    // It carries the id and the route taken, whichever way the reminder went.
    QSignalSpy handled(&sink, &DesktopNotificationSink::handled);
    const Reminder reminder = makeReminder(4, QString::fromUtf8("زيارة <b>Dr. A</b>"));
    sink.show(reminder);
    QTRY_COMPARE(handled.count(), 1);
    QCOMPARE(handled.first().at(0).toInt(), 4);
    QCOMPARE(handled.first().at(1).value<DesktopNotificationSink::Route>(), route);

    auto* notice = window.findChild<ReminderNotice*>("reminderNotice");
    if (route == DesktopNotificationSink::Route::Desktop) {
      QVERIFY(!notice);
      // A replaced id of 0 asks for a new notification and -1 leaves the display time to the
      // desktop. The body is passed on with its tags as written.
      const QVariantList expected{QString("Velmora"), uint(0),       QString(),     QString("Task Reminder"),
                                  reminder.body,      QStringList(), QVariantMap(), -1};
      QCOMPARE(desktop.calls, QList<QVariantList>{expected});
      return;
    }
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->y(), 12);
    auto* title = notice->findChild<QLabel*>("reminderNoticeTitle");
    auto* body = notice->findChild<QLabel*>("reminderNoticeBody");
    QVERIFY(title && body);
    QCOMPARE(title->text(), QString("Task Reminder"));
    QCOMPARE(body->text(), reminder.body);
    // By default a QLabel guesses whether its text is rich and would draw "<b>" as bold. Plain
    // text shows the characters the user typed.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(body->textFormat(), Qt::PlainText);
  }

  void noticesAreStackedAndClose() {
    QMainWindow window;
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Notices delete themselves, so the test holds them in QPointers. A minute's lifetime is
    // longer than the test, so the first can go only by the click.
    QPointer<ReminderNotice> first = ReminderNotice::showOn(&window, "one", "first", 60000);
    QPointer<ReminderNotice> second = ReminderNotice::showOn(&window, "two", "second", 60000);
    QCOMPARE(first->parentWidget(), &window);
    // bottom() is the last row of pixels inside the first notice, so the second starts at or below
    // it.
    QVERIFY(second->y() >= first->geometry().bottom());
    // A click closes one, and the one below moves up into its place.
    QTest::mouseClick(first, Qt::LeftButton);
    QTRY_VERIFY(!first);
    // 12 is where the top notice sits, so the second has taken over the place of the one that
    // closed.
    QTRY_COMPARE(second->y(), 12);
    // A notice closes itself at the end of its lifetime.
    QPointer<ReminderNotice> brief = ReminderNotice::showOn(&window, "three", "third", 200);
    // Proves that the notice existed; otherwise the wait for it to disappear would succeed at
    // once.
    QVERIFY(brief);
    QTRY_VERIFY(!brief);
    QVERIFY(second);
  }
};

// Provides main() with an application object and runs the private slots in order of declaration.
// The generated moc code is included after it because the Q_OBJECT classes are defined in this
// source and must be complete by then.
QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"
