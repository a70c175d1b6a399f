#include "release_hold.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/myservice/my_service.h"
#include "control/notification/notification_con.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/widgets/card_list.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <deque>
#include <memory>

using namespace testing_support;

namespace {
// The tables of 30,000 stored notifications take seconds a step under the sanitizers or on a busy
// machine: the waits end on their sign, and only a hung loop reaches this.
constexpr int kSlowMs = 120000;
const char* kFetch = "/API2/notification/fetch_notifications.php";

QByteArray row(int id, const char* title, const char* time = "2026-12-15 10:00:00") {
  return QStringLiteral(
             R"({"notification_id":%1,"notification_timestamp":"%2","notification_title":"%3",)"
             R"("notification_body":"Body %1","notification_topic":"zorv","notification_content":"Content %1",)"
             R"("notification_type":"none","notification_page":"none"})")
      .arg(id)
      .arg(QLatin1String(time), QLatin1String(title))
      .toUtf8();
}

QByteArray reply(std::initializer_list<QByteArray> rows) {
  QByteArray body = R"({"status":"success","data":[)";
  bool first = true;
  for (const QByteArray& r : rows) {
    if (!first) body += ",";
    body += r;
    first = false;
  }
  return body + "]}";
}

// Signed out (nothing fetches by itself), with what the notifications read of a session.
struct World : ScreenFixture {
  explicit World(bool withSession = true) : ScreenFixture(options(withSession)) {}
  static Options options(bool withSession) {
    Options options;
    options.signedIn = false;
    if (withSession)
      options.session = {{"company", "zorv"},
                         {"timeEnter", "2026-12-01 00:00:00"},
                         {"topicList", QStringList{"zorv", "user17"}}};
    options.pages = {"/home"};
    return options;
  }
  platform::Preferences* prefs() { return &preferences(); }
  platform::Box* box() { return app->host().registry().find<MyService>()->boxStore()->box("notifications"); }
  void store(const QList<QPair<int, bool>>& items) {
    QVariantList maps;
    for (const auto& [id, read] : items) {
      QVariantMap map = QJsonDocument::fromJson(row(id, "Stored")).object().toVariantMap();
      map.insert("isRead", read);
      maps << map;
    }
    box()->put("notifications", maps);
  }
  // `count` unread notifications with the ids 1 to count, in that order.
  void storeMany(int count) {
    QVariantMap map = QJsonDocument::fromJson(row(0, "Stored")).object().toVariantMap();
    map.insert("isRead", false);
    QVariantList maps;
    maps.reserve(count);
    for (int id = 1; id <= count; ++id) {
      map.insert("notification_id", id);
      maps << map;
    }
    box()->put("notifications", maps);
  }
  NotificationController* controller() {
    return host().registry().put<NotificationController>(
        [this] { return new NotificationController(host()); });
  }
};

QList<qint64> ids(const NotificationController& c) {
  QList<qint64> list;
  for (const NotificationsModel& m : c.notificationList) list << m.notificationId;
  return list;
}

// Each notification as "id" or "id read", in list order.
QStringList flags(const QList<NotificationsModel>& list) {
  QStringList out;
  out.reserve(list.size());
  for (const NotificationsModel& m : list)
    out << QString::number(m.notificationId) + (m.isRead ? QStringLiteral(" read") : QString());
  return out;
}

// Holds the shared worker pool to one thread, which stops at each stop() until it is let through:
// the work queued meanwhile runs one piece at a time, in the order it was queued.
class PoolGate {
 public:
  PoolGate() : m_threads(QThreadPool::globalInstance()->maxThreadCount()) {
    QThreadPool::globalInstance()->waitForDone();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    stop();
  }
  ~PoolGate() {
    while (!m_stops.empty()) next();
    QThreadPool::globalInstance()->waitForDone();
    QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
  }
  // A stop behind the work queued so far.
  void stop() {
    auto stop = std::make_shared<Stop>();
    m_stops.push_back(stop);
    QThreadPool::globalInstance()->start([stop] {
      stop->reached.release();
      stop->through.acquire();
    });
  }
  // Lets the pool through its stop; true once the work up to the next stop has run.
  bool next() {
    m_stops.front()->through.release();
    m_stops.pop_front();
    if (m_stops.empty()) return true;
    const std::shared_ptr<Stop> stop = m_stops.front();
    return QTest::qWaitFor([stop] { return stop->reached.available() > 0; });
  }

 private:
  struct Stop {
    QSemaphore reached;
    QSemaphore through;
  };
  std::deque<std::shared_ptr<Stop>> m_stops;
  int m_threads;
};

QStringList storedFlags(platform::Box* box) {
  QList<NotificationsModel> list;
  for (const QVariant& entry : box->get("notifications").toList())
    list << NotificationsModel::fromJson(QJsonObject::fromVariantMap(entry.toMap()));
  return flags(list);
}
}  // namespace

class TestNotifications : public QObject {
  Q_OBJECT
 private slots:
  void mergeKeepsStoredFlags();
  void aReplyOfKnownRowsWritesNothing_data();
  void aReplyOfKnownRowsWritesNothing();
  void theBoxListIsTakenNotReadAgain_data();
  void theBoxListIsTakenNotReadAgain();
  void emptyAndFailedFetches_data();
  void emptyAndFailedFetches();
  void noSessionNoRequest();
  void markAsRead();
  void editsOnALongList_data();
  void editsOnALongList();
  void aMarkWhileAFetchMerges_data();
  void aMarkWhileAFetchMerges();
  void aMarkQueuedWithTheDeletionOfItsRow();
  void aSecondFetchWaitsForTheFirst_data();
  void aSecondFetchWaitsForTheFirst();
  void theHomePageFetchesOnce();
  void deleteFetchesFirst();
  void deleteWhenTheFetchFails();
  void deleteWithoutNetworkTime();
  void changeWhileItIsWrittenOutlastsAFetch_data();
  void changeWhileItIsWrittenOutlastsAFetch();
  void replySentBeforeADeleteDoesNotBringItBack();
  void pendingWriteKeptAtQuit_data();
  void pendingWriteKeptAtQuit();
  void timeAgo_data();
  void timeAgo();
  void timeAgoOfStampsNotRead_data();
  void timeAgoOfStampsNotRead();
  void thePage();
  void deletingOnAScrolledListKeepsThePlace();
  void aLongTitleEndsInAnEllipsis();
  void leavingFreesTheListOnAWorker();
};

void TestNotifications::mergeKeepsStoredFlags() {
  World w;
  w.store({{5, true}, {3, false}});
  w.backend.script(kFetch, ScriptedReply::json(reply({row(7, "New"), row(5, "Again")})));
  NotificationController* c = w.controller();
  // The stored list and its unread count, before any fetch (read on a worker).
  QTRY_COMPARE(ids(*c), (QList<qint64>{5, 3}));
  QCOMPARE(c->unreadCount(), 1);
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(ids(*c), (QList<qint64>{7, 5, 3}));
  QVERIFY(c->notificationList[1].isRead);
  QCOMPARE(c->unreadCount(), 2);
  const RecordedRequest sent = w.backend.requestsTo(kFetch).value(0);
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "topic", "time"}));
  QCOMPARE(sent.field("topic"), QStringLiteral("zorv,user17"));
  QCOMPARE(sent.field("time"), QStringLiteral("2026-12-01 00:00:00"));
  QCOMPARE(w.box()->get("lastNotificationTimestamp"), QVariant("2026-12-15 10:00:00"));
  QCOMPARE(w.box()->get("notifications").toList().size(), 3);
}

void TestNotifications::aReplyOfKnownRowsWritesNothing_data() {
  QTest::addColumn<QString>("storedTime");
  QTest::addColumn<int>("boxChanges");
  QTest::newRow("the newest time stored") << "2026-12-15 10:00:00" << 0;
  QTest::newRow("an older time stored") << "2026-12-14 09:00:00" << 1;
}

// The periodic fetch that brings nothing new does not write the whole list again: only the time of
// its newest row, where that changed.
void TestNotifications::aReplyOfKnownRowsWritesNothing() {
  QFETCH(QString, storedTime);
  QFETCH(int, boxChanges);
  World w;
  w.store({{5, true}, {3, false}});
  w.box()->put("lastNotificationTimestamp", storedTime);
  w.backend.script(kFetch, ScriptedReply::json(reply({row(5, "Again"), row(3, "Again")})));
  NotificationController* c = w.controller();
  QTRY_COMPARE(ids(*c), (QList<qint64>{5, 3}));
  QSignalSpy changes(w.box(), &platform::Box::changed);
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(ids(*c), (QList<qint64>{5, 3}));
  QCOMPARE(c->unreadCount(), 1);
  QCOMPARE(changes.size(), boxChanges);
  QCOMPARE(storedFlags(w.box()), flags(c->notificationList));
  QCOMPARE(w.box()->get("lastNotificationTimestamp"), QVariant("2026-12-15 10:00:00"));
}

void TestNotifications::theBoxListIsTakenNotReadAgain_data() {
  QTest::addColumn<bool>("changedBehind");
  QTest::newRow("the box as written") << false;
  QTest::newRow("the box changed since") << true;
}

// The list a controller read or wrote is the box's until the box changes: the next controller (the
// home page's, each time home is back) and the next fetch take its rows as they are, shared, instead
// of decoding the box's tens of thousands again. A change of the box from elsewhere is read.
void TestNotifications::theBoxListIsTakenNotReadAgain() {
  QFETCH(bool, changedBehind);
  World w;
  w.store({{5, true}, {3, false}});
  w.backend.script(kFetch, ScriptedReply::json(reply({row(7, "New")})));
  NotificationController* c = w.controller();
  QTRY_COMPARE(ids(*c), (QList<qint64>{5, 3}));
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(ids(*c), (QList<qint64>{7, 5, 3}));
  QTRY_VERIFY(!w.box()->isReplacing());
  if (changedBehind) w.store({{9, false}});
  const QList<qint64> stored = changedBehind ? QList<qint64>{9} : QList<qint64>{7, 5, 3};

  std::unique_ptr<NotificationController> next(new NotificationController(w.host()));
  next->onInit();
  QTRY_COMPARE(ids(*next), stored);
  QCOMPARE(next->notificationList.constData() == c->notificationList.constData(), !changedBehind);
  QCOMPARE(next->unreadCount(), changedBehind ? 1 : 2);

  // A fetch that brings nothing new merges into the box's list: its texts are the ones read first.
  const QString body = c->notificationList.at(1).notificationBody;
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(ids(*c), changedBehind ? (QList<qint64>{7, 9}) : stored);
  if (!changedBehind) QVERIFY(c->notificationList.at(1).notificationBody.isSharedWith(body));
  QTRY_VERIFY(!w.box()->isReplacing());
  QCOMPARE(storedFlags(w.box()), flags(c->notificationList));
}

void TestNotifications::emptyAndFailedFetches_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("empty reply") << 200 << QByteArray(R"({"status":"success","data":[]})");
  QTest::newRow("status not success") << 200 << QByteArray(R"({"status":"fail"})");
  QTest::newRow("server error") << 500 << QByteArray("{}");
  QTest::newRow("a row that does not decode")
      << 200 << QByteArray(R"({"status":"success","data":[{"notification_id":"7"}]})");
}

void TestNotifications::emptyAndFailedFetches() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  World w;
  w.store({{5, false}});
  w.box()->put("lastNotificationTimestamp", "kept");
  w.backend.script(kFetch, {status, "application/json", body});
  NotificationController* c = w.controller();
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(ids(*c), QList<qint64>{5});
  QCOMPARE(c->unreadCount(), 1);
  QVERIFY(!c->isLoading);
  QCOMPARE(w.box()->get("lastNotificationTimestamp"), QVariant("kept"));
}

void TestNotifications::noSessionNoRequest() {
  World w(false);
  await(w.controller()->fetchNotifications(), kSlowMs);
  QCOMPARE(w.backend.count(kFetch), 0);
}

void TestNotifications::markAsRead() {
  World w;
  w.store({{5, false}, {3, false}});
  w.box()->put("lastNotificationTimestamp", "kept");
  NotificationController* c = w.controller();
  QTRY_COMPARE(c->unreadCount(), 2);
  c->markAsRead("99");
  QCOMPARE(c->unreadCount(), 2);
  c->markAsRead("3");
  QCOMPARE(c->unreadCount(), 1);
  // Written in the background; the timestamp stored beside the list stays.
  QTRY_VERIFY(w.box()->get("notifications").toList().value(1).toMap().value("isRead").toBool());
  QCOMPARE(w.box()->get("lastNotificationTimestamp"), QVariant("kept"));
}

void TestNotifications::editsOnALongList_data() {
  QTest::addColumn<QStringList>("edits");  // "mark <id>" or "delete <id>", in order
  QTest::addColumn<QStringList>("shown");  // the first rows afterwards
  QTest::newRow("a mark") << QStringList{"mark 2"} << QStringList{"1", "2 read", "3"};
  QTest::newRow("two marks in a row")
      << QStringList{"mark 2", "mark 3"} << QStringList{"1", "2 read", "3 read", "4"};
  QTest::newRow("a mark, then the row deleted")
      << QStringList{"mark 2", "delete 2"} << QStringList{"1", "3", "4"};
  QTest::newRow("a deletion") << QStringList{"delete 2"} << QStringList{"1", "3", "4"};
}

// A firm's list on the bell's page: each mark tells the bell at once and leaves the list the cards
// share as it is (the edit is made on a worker); once it is all in, the list, the cards, the box and
// the bell agree.
void TestNotifications::editsOnALongList() {
  QFETCH(QStringList, edits);
  QFETCH(QStringList, shown);
  constexpr int kStored = 30000;
  World w;
  w.storeMany(kStored);
  w.backend.script(kFetch, ScriptedReply::json(R"({"status":"success","data":[]})"));
  w.open("/NotificationPage");
  NotificationController* c = w.controller();
  auto* list = w.find<platform::CardList>("notificationList");
  QVERIFY(list);
  QTRY_COMPARE_WITH_TIMEOUT(list->count(), kStored, 30000);
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the page's own first fetch
  QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading, kSlowMs);
  int unread = kStored;
  for (qsizetype i = 0; i < edits.size(); ++i) {
    const QString id = edits[i].section(u' ', 1);
    if (edits[i].startsWith("mark")) {
      const NotificationsModel* shared = c->notificationList.constData();
      // The edit's worker held back: a worker quicker than the UI thread's next step would have the
      // edited list taken at once.
      PoolGate gate;
      c->markAsRead(id);
      QCOMPARE(c->unreadCount(), --unread);
      QCOMPARE(c->notificationList.constData(), shared);
    } else {
      await(c->deleteNotification(id), kSlowMs);
      QVERIFY(!ids(*c).contains(id.toLongLong()));
      // A row marked before took its part of the count with it.
      if (!edits.first(i).contains("mark " + id)) --unread;
      QCOMPARE(c->unreadCount(), unread);
    }
  }
  const int rows = kStored - int(std::count_if(edits.cbegin(), edits.cend(),
                                               [](const QString& e) { return e.startsWith("delete"); }));
  QTRY_COMPARE_WITH_TIMEOUT(flags(c->notificationList.first(shown.size())), shown, 30000);
  QCOMPARE(c->notificationList.size(), rows);
  QCOMPARE(c->unreadCount(), unread);
  QTRY_VERIFY_WITH_TIMEOUT(!w.box()->isReplacing(), 30000);
  const QStringList stored = storedFlags(w.box());
  QCOMPARE(stored.size(), rows);
  QCOMPARE(stored.first(shown.size()), shown);
  QCOMPARE(int(std::count_if(stored.cbegin(), stored.cend(),
                             [](const QString& f) { return !f.endsWith("read"); })),
           unread);
  // The cards show the edited list: a marked row's bell is the read one.
  QTRY_COMPARE(list->count(), rows);
  for (int row = 0; row < shown.size(); ++row) {
    QTRY_COMPARE(list->recordAt(row), shown[row].section(u' ', 0, 0));
    QWidget* card = list->showRow(row);
    QVERIFY(card);
    const char* bell = shown[row].endsWith("read") ? "bellRead" : "bellUnread";
    QTRY_VERIFY2(list->cardAt(row) && list->cardAt(row)->findChild<QLabel*>(bell), qPrintable(shown[row]));
  }
}

void TestNotifications::aMarkWhileAFetchMerges_data() {
  QTest::addColumn<bool>("mergeFirst");
  QTest::newRow("the mark is in first") << false;
  QTest::newRow("the merge is in first") << true;
}

// The mark's edit and the fetch's merge are made on workers at once; the one that ends second is made
// again on the list the first left, so that both are in it.
void TestNotifications::aMarkWhileAFetchMerges() {
  QFETCH(bool, mergeFirst);
  constexpr int kStored = 30000;
  World w;
  w.storeMany(kStored);
  w.backend.scriptSequence(kFetch, {ScriptedReply::json(R"({"status":"success","data":[]})"),
                                    ScriptedReply::json(reply({row(40001, "New")}))});
  NotificationController* c = w.controller();
  QTRY_COMPARE_WITH_TIMEOUT(c->notificationList.size(), kStored, 30000);
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the controller's own first pull, a second after it came
  QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading, kSlowMs);
  QTRY_VERIFY(!w.box()->isReplacing());
  {
    PoolGate gate;
    QCoro::Task<> fetching = c->fetchNotifications();
    // The reply is in: its rows are decoded next, then merged, each on the pool.
    QTRY_COMPARE(w.backend.count(kFetch), 2);
    QVERIFY(waitForQuietNetwork(w.host()));
    if (mergeFirst) {
      // Decoded; the merge is queued as the fetch goes on, before the mark's edit.
      gate.stop();
      QVERIFY(gate.next());
      QVERIFY(runPosted());
    }
    c->markAsRead("2");
    QCOMPARE(c->unreadCount(), kStored - 1);
    QVERIFY(gate.next());
    await(std::move(fetching), kSlowMs);
  }
  const QStringList shown{"40001", "1", "2 read", "3"};
  QTRY_COMPARE_WITH_TIMEOUT(flags(c->notificationList.first(4)), shown, 30000);
  QCOMPARE(c->notificationList.size(), kStored + 1);
  QCOMPARE(c->unreadCount(), kStored);
  QTRY_VERIFY_WITH_TIMEOUT(!w.box()->isReplacing(), 30000);
  QCOMPARE(flags(c->notificationList.first(4)), shown);
  const QStringList stored = storedFlags(w.box());
  QCOMPARE(stored.size(), kStored + 1);
  QCOMPARE(stored.first(4), shown);
}

// The row is marked while its deletion pulls (its merge under way): the mark's edit, overtaken by the
// merge, is made again with the deletion. The bell loses the row once.
void TestNotifications::aMarkQueuedWithTheDeletionOfItsRow() {
  constexpr int kStored = 30000;
  World w;
  w.storeMany(kStored);
  w.backend.script(kFetch, ScriptedReply::json(R"({"status":"success","data":[]})"));
  NotificationController* c = w.controller();
  QTRY_COMPARE_WITH_TIMEOUT(c->notificationList.size(), kStored, 30000);
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the controller's own first pull
  QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading, kSlowMs);
  QTRY_VERIFY(!w.box()->isReplacing());
  int lowest = kStored;
  connect(&c->unreadCount, &platform::ObservableBase::changed, c,
          [c, &lowest] { lowest = std::min(lowest, c->unreadCount()); });
  {
    PoolGate gate;
    QCoro::Task<> deleting = c->deleteNotification("2");
    QTRY_COMPARE(w.backend.count(kFetch), 2);
    QVERIFY(waitForQuietNetwork(w.host()));
    // Decoded; the pull's merge is queued before the mark's edit.
    gate.stop();
    QVERIFY(gate.next());
    QVERIFY(runPosted());
    c->markAsRead("2");
    QCOMPARE(c->unreadCount(), kStored - 1);
    QVERIFY(gate.next());
    await(std::move(deleting), kSlowMs);
  }
  QCOMPARE(lowest, kStored - 1);
  QCOMPARE(c->notificationList.size(), kStored - 1);
  QCOMPARE(flags(c->notificationList.first(2)), (QStringList{"1", "3"}));
  QCOMPARE(c->unreadCount(), kStored - 1);
  QTRY_VERIFY_WITH_TIMEOUT(!w.box()->isReplacing(), 30000);
  const QStringList stored = storedFlags(w.box());
  QCOMPARE(stored.size(), kStored - 1);
  QCOMPARE(stored.first(2), (QStringList{"1", "3"}));
}

void TestNotifications::aSecondFetchWaitsForTheFirst_data() {
  QTest::addColumn<bool>("controllerGoes");
  QTest::newRow("the first ends") << false;
  QTest::newRow("the controller goes meanwhile") << true;
}

// Two pulls asked in one turn (the home page's and its notification controller's, a second after
// they are made) send one request; the second ends when the first does, or when its controller goes.
void TestNotifications::aSecondFetchWaitsForTheFirst() {
  QFETCH(bool, controllerGoes);
  World w;
  w.store({{5, false}});
  const ScriptedReply empty = ScriptedReply::json(R"({"status":"success","data":[]})");
  ScriptedReply held = ScriptedReply::json(reply({row(7, "New")}));
  held.held = true;
  w.backend.scriptSequence(kFetch, {empty, held, empty});
  w.open("/NotificationPage");
  QPointer<NotificationController> c = w.controller();
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the page's own first pull, a second after it opened
  QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading, kSlowMs);
  QCOMPARE(ids(*c), QList<qint64>{5});
  QCoro::Task<> first = c->fetchNotifications();
  QCoro::Task<> second = c->fetchNotifications();
  QTRY_COMPARE(w.backend.heldCount(), 1);
  QVERIFY(runPosted());
  QCOMPARE(w.backend.count(kFetch), 2);
  QVERIFY(!second.isReady());
  if (controllerGoes) {
    w.router().offAllNamed("/home");
    QTRY_VERIFY(!c);
    QTRY_VERIFY(second.isReady());
    QVERIFY(!first.isReady());
    QCOMPARE(w.backend.releaseHeld(), 1);
    await(std::move(first), kSlowMs);
    await(std::move(second), kSlowMs);
    QCOMPARE(w.backend.count(kFetch), 2);
    return;
  }
  QCOMPARE(w.backend.releaseHeld(), 1);
  await(std::move(second), kSlowMs);
  QVERIFY(first.isReady());
  await(std::move(first), kSlowMs);
  QCOMPARE(w.backend.count(kFetch), 2);
  QCOMPARE(ids(*c), (QList<qint64>{7, 5}));
  // Once it has ended, a pull is a request of its own again.
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(w.backend.count(kFetch), 3);
}

// Signed in, the home page and its notification controller each pull a second after they are made:
// one request goes.
void TestNotifications::theHomePageFetchesOnce() {
  ScreenFixture::Options options;
  options.session = {{"timeEnter", "2026-12-01 00:00:00"}};
  ScreenFixture w(options);
  QCOMPARE(w.router().stackNames(), QStringList{"/home"});
  QTRY_COMPARE(w.backend.count(kFetch), 1);
  // Both timers started with the home page, before this one.
  QVERIFY(waitPast(1000));
  QVERIFY(waitForQuietNetwork(w.host()));
  QCOMPARE(w.backend.count(kFetch), 1);
}

void TestNotifications::deleteFetchesFirst() {
  World w;
  w.store({{5, false}});
  // Something arrived since the last fetch: the delete pulls it before moving "timeEnter".
  w.backend.script(kFetch, ScriptedReply::json(reply({row(8, "Unseen")})));
  NotificationController* c = w.controller();
  // Deleted from the list as it shows, once read from the box.
  QTRY_COMPARE_WITH_TIMEOUT(ids(*c), QList<qint64>{5}, kSlowMs);
  await(c->deleteNotification("5"), kSlowMs);
  QCOMPARE(ids(*c), QList<qint64>{8});
  QCOMPARE(c->unreadCount(), 1);
  QVERIFY(*w.prefs()->getString("timeEnter") != QStringLiteral("2026-12-01 00:00:00"));
  QCOMPARE(w.backend.count(kFetch), 1);
}

void TestNotifications::deleteWhenTheFetchFails() {
  World w;
  w.store({{5, false}});
  w.backend.script(kFetch, {500, "application/json", "{}"});
  NotificationController* c = w.controller();
  // Deleted from the list as it shows, once read from the box.
  QTRY_COMPARE_WITH_TIMEOUT(ids(*c), QList<qint64>{5}, kSlowMs);
  await(c->deleteNotification("5"), kSlowMs);
  QVERIFY(ids(*c).isEmpty());
  QCOMPARE(c->unreadCount(), 0);
  QCOMPARE(*w.prefs()->getString("timeEnter"), QStringLiteral("2026-12-01 00:00:00"));
}

void TestNotifications::deleteWithoutNetworkTime() {
  World w;
  w.store({{5, false}});
  w.time.setMode(FakeTimeServer::Mode::Silent);
  NotificationController* c = w.controller();
  // Deleted from the list as it shows, once read from the box.
  QTRY_COMPARE_WITH_TIMEOUT(ids(*c), QList<qint64>{5}, kSlowMs);
  await(c->deleteNotification("5"), kSlowMs);
  QCOMPARE(ids(*c), QList<qint64>{5});
  QCOMPARE(*w.prefs()->getString("timeEnter"), QStringLiteral("2026-12-01 00:00:00"));
}

void TestNotifications::changeWhileItIsWrittenOutlastsAFetch_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("emptyReply");
  for (const char* change : {"mark", "delete", "two deletes"}) {
    QTest::addRow("%s, empty reply", change) << QString::fromLatin1(change) << true;
    QTest::addRow("%s, a new row", change) << QString::fromLatin1(change) << false;
  }
}

// A long stored list takes a while to write: the fetch that follows a change finds the box without
// it, and must neither take the old list back into memory nor write it over the change.
void TestNotifications::changeWhileItIsWrittenOutlastsAFetch() {
  QFETCH(QString, change);
  QFETCH(bool, emptyReply);
  constexpr int kStored = 30000;
  World w;
  w.storeMany(kStored);
  w.backend.script(kFetch, ScriptedReply::json(emptyReply ? QByteArray(R"({"status":"success","data":[]})")
                                                          : reply({row(40001, "New")})));
  NotificationController* c = w.controller();
  QTRY_COMPARE_WITH_TIMEOUT(c->notificationList.size(), kStored, 30000);
  QStringList expected = flags(c->notificationList);
  if (change == "mark") {
    c->markAsRead("2");
    expected[1] = "2 read";
    QTRY_VERIFY_WITH_TIMEOUT(c->notificationList.at(1).isRead, 30000);
  } else {
    await(c->deleteNotification("2"), kSlowMs);
    expected.removeAt(1);
    if (change == "two deletes") {
      await(c->deleteNotification("3"), kSlowMs);
      expected.removeAt(1);
    }
  }
  if (!emptyReply) expected.prepend("40001");
  QVERIFY2(w.box()->isReplacing(), "the change is to be still written when the fetch merges");
  await(c->fetchNotifications(), kSlowMs);
  QCOMPARE(flags(c->notificationList), expected);
  QTRY_VERIFY_WITH_TIMEOUT(!w.box()->isReplacing(), 30000);
  QCOMPARE(flags(c->notificationList), expected);
  QCOMPARE(storedFlags(w.box()), expected);
  QCOMPARE(c->unreadCount(), int(expected.size()) - (change == "mark" ? 1 : 0));
}

// A fetch asked before the deletion (with the old "timeEnter") answers with the deleted row.
void TestNotifications::replySentBeforeADeleteDoesNotBringItBack() {
  World w;
  w.store({{5, false}, {3, false}});
  ScriptedReply held = ScriptedReply::json(reply({row(5, "Deleted"), row(8, "New")}));
  held.held = true;
  w.backend.scriptSequence(kFetch, {held, ScriptedReply::json(reply({row(5, "Deleted"), row(8, "New")}))});
  NotificationController* c = w.controller();
  QTRY_COMPARE(ids(*c), (QList<qint64>{5, 3}));
  QCoro::Task<> early = c->fetchNotifications();
  QTRY_COMPARE(w.backend.heldCount(), 1);
  await(c->deleteNotification("5"), kSlowMs);
  QCOMPARE(ids(*c), (QList<qint64>{8, 3}));
  // The deletion's own fetch has ended; the early one still runs.
  QVERIFY(c->isLoading);
  QCOMPARE(w.backend.releaseHeld(), 1);
  await(std::move(early), kSlowMs);
  QVERIFY(!c->isLoading);
  QCOMPARE(ids(*c), (QList<qint64>{8, 3}));
  QCOMPARE(c->unreadCount(), 2);
  QTRY_VERIFY(!w.box()->isReplacing());
  QCOMPARE(storedFlags(w.box()), (QStringList{"8", "3"}));
}

void TestNotifications::pendingWriteKeptAtQuit_data() {
  QTest::addColumn<bool>("inTheList");
  QTest::newRow("the mark still being made") << false;
  QTest::newRow("the marked list being written") << true;
}

// The program ends (its window, engine and host go) right after a notification was opened.
void TestNotifications::pendingWriteKeptAtQuit() {
  QFETCH(bool, inTheList);
  World w;
  // Read ones after the two, enough that the write takes far longer than telling the page does.
  QList<QPair<int, bool>> stored{{5, false}, {3, false}};
  for (int i = 0; i < 20000; ++i) stored.append({100000 + i, true});
  w.store(stored);
  NotificationController* c = w.controller();
  QTRY_COMPARE(c->unreadCount(), 2);
  QSignalSpy landed(c, &platform::Controller::updated);
  c->markAsRead("3");
  if (inTheList) {
    // The marked list is in and its write started, in the turn that tells the page (the first
    // fetch, a second after the controller was made, tells it too).
    while (!c->notificationList.at(1).isRead) QVERIFY(landed.wait());
    QVERIFY(w.box()->isReplacing());
  }
  const QString folder = w.app->testEngine().documentsFolder();
  delete &w.host();
  QCOMPARE(QDir(folder).entryList({"*.next-*"}, QDir::Files), QStringList());
  platform::BoxStore reopened(folder);
  const QStringList flags = storedFlags(reopened.openBox("notifications"));
  QCOMPARE(flags.size(), 20002);
  QCOMPARE(flags.mid(0, 2), (QStringList{"5", "3 read"}));
}

void TestNotifications::timeAgo_data() {
  QTest::addColumn<qint64>("ageSeconds");
  QTest::addColumn<QString>("text");
  const qint64 day = 86400;
  QTest::newRow("59 s") << qint64(59) << "59 seconds ago";
  QTest::newRow("90 s") << qint64(90) << "1 minutes ago";
  QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23 hours ago";
  QTest::newRow("6 days") << 6 * day << "6 days ago";
  QTest::newRow("13 days") << 13 * day << "1 weeks ago";
  QTest::newRow("29 days") << 29 * day << "4 weeks ago";
  QTest::newRow("30 days") << 30 * day << "1 months ago";
  QTest::newRow("364 days") << 364 * day << "12 months ago";
  QTest::newRow("365 days") << 365 * day << "1 years ago";
  QTest::newRow("ahead of the device clock") << qint64(-12) << "0 seconds ago";
}

void TestNotifications::timeAgo() {
  QFETCH(qint64, ageSeconds);
  QFETCH(QString, text);
  const QDateTime now(QDate(2026, 12, 15), QTime(12, 0, 0));
  const QString stamp = now.addSecs(-ageSeconds).toString("yyyy-MM-dd HH:mm:ss");
  QCOMPARE(NotificationController::formatTimeAgo(stamp, now), text);
}

void TestNotifications::timeAgoOfStampsNotRead_data() {
  QTest::addColumn<QString>("stamp");
  QTest::newRow("empty") << "";
  QTest::newRow("words") << "yesterday evening";
  QTest::newRow("no seconds") << "2026-12-15 11:00";
  QTest::newRow("a T between") << "2026-12-15T11:00:00";
  QTest::newRow("no such day") << "2026-02-30 11:00:00";
  QTest::newRow("no such hour") << "2026-12-15 25:00:00";
}

// Shown as they came, rather than as an age counted from nothing.
void TestNotifications::timeAgoOfStampsNotRead() {
  QFETCH(QString, stamp);
  QCOMPARE(NotificationController::formatTimeAgo(stamp, QDateTime(QDate(2026, 12, 15), QTime(12, 0))), stamp);
}

void TestNotifications::thePage() {
  World w;
  AppProbe probe(w.app->host());
  w.backend.script(kFetch, ScriptedReply::json(R"({"status":"success","data":[]})"));
  QVERIFY(w.app->router().offAllNamed("/NotificationPage"));
  QWidget* page = w.app->router().currentPage();
  QVERIFY(page->findChild<QLabel*>("notificationsEmpty"));
  QCOMPARE(page->findChild<QLabel*>("notificationsEmpty")->text(), QStringLiteral("No Notifications Yet"));

  w.store({{5, false}, {3, true}});
  // Other users' texts, which look like markup.
  w.backend.script(kFetch, ScriptedReply::json(
                               reply({row(9, "<b>Welcome</b>").replace("Body 9", "Body <i>9</i> & more")})));
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the first fetch, a second after the page opened
  auto* controller = w.app->host().registry().find<NotificationController>();
  QTRY_COMPARE(ids(*controller), (QList<qint64>{9, 5, 3}));
  QTRY_COMPARE(page->findChildren<QWidget*>("notificationCard").size(), 3);
  QCOMPARE(page->findChildren<QLabel*>("bellUnread").size(), 2);
  auto* title = page->findChildren<QLabel*>("notificationTitle").first();
  QCOMPARE(title->text(), QStringLiteral("<b>Welcome</b>"));
  QCOMPARE(title->textFormat(), Qt::PlainText);
  // The body's line, cut to fit, carries the whole body as its tooltip, shown as it is.
  auto* body = page->findChildren<QLabel*>("notificationBody").first();
  QCOMPARE(shownToolTip(body), QStringLiteral("Body <i>9</i> & more"));
  // Tapping a card marks it read and opens its full text.
  QWidget* card = page->findChildren<QWidget*>("notificationCard").first()->findChild<QFrame*>();
  QTest::mouseClick(card, Qt::LeftButton);
  QCOMPARE(probe.topDialog()->title, QStringLiteral("<b>Welcome</b>"));
  QCOMPARE(probe.topDialog()->text, QStringLiteral("Body <i>9</i> & more"));
  QCOMPARE(controller->unreadCount(), 1);
  QVERIFY(waitForStillScreen(w.app->router()));
  w.app->window().grab().save(picturePath("notifications.png"));
  // The back gesture leads home.
  w.app->router().closeAllDialogs();
  w.app->router().backGesture();
  QCOMPARE(w.app->router().stackNames(), QStringList{"/home"});
}

// Deleting a notification far down a long list (with the keyboard) leaves the cards above it where
// they were and the focus on the delete button of the next one, through the fetch that comes first.
void TestNotifications::deletingOnAScrolledListKeepsThePlace() {
  World w;
  QList<QPair<int, bool>> stored;
  for (int id = 300; id > 0; --id) stored.append({id, id % 2 == 0});
  w.store(stored);
  w.backend.script(kFetch, ScriptedReply::json(R"({"status":"success","data":[]})"));
  QVERIFY(w.app->router().offAllNamed("/NotificationPage"));
  QWidget* page = w.app->router().currentPage();
  auto* list = page->findChild<platform::CardList*>("notificationList");
  QVERIFY(list);
  QTRY_COMPARE(list->count(), 300);
  QTRY_COMPARE(w.backend.count(kFetch), 1);  // the page's own first fetch
  auto* controller = w.app->host().registry().find<NotificationController>();
  QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading, kSlowMs);
  list->showRow(150);
  QTRY_VERIFY(!list->hasRowsToBuild());
  const int first = list->rowsInView().first + 1;  // whole in view
  const QString above = list->recordAt(first);
  const int aboveY = list->cardAt(first)->y();
  const QString gone = list->recordAt(first + 1);
  const QString next = list->recordAt(first + 2);
  auto* remove = list->cardAt(first + 1)->findChild<QToolButton*>("notificationDelete");
  QVERIFY(remove);
  remove->setFocus(Qt::TabFocusReason);
  QTest::keyClick(remove, Qt::Key_Space);
  QTRY_COMPARE(list->count(), 299);
  QTRY_COMPARE(w.backend.count(kFetch), 2);
  QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading, kSlowMs);
  QTRY_VERIFY(!list->hasRowsToBuild());
  QVERIFY(list->verticalScrollBar()->value() > 0);
  QCOMPARE(list->recordAt(first), above);
  QCOMPARE(list->cardAt(first)->y(), aboveY);
  QCOMPARE(list->recordAt(first + 1), next);
  QVERIFY(list->rowOfRecord(gone) < 0);
  QWidget* focused = QApplication::focusWidget();
  QVERIFY(focused);
  QCOMPARE(focused->objectName(), QStringLiteral("notificationDelete"));
  QCOMPARE(list->recordAt(list->rowOf(focused)), next);
}

// On a narrow window a title longer than its card ends in an ellipsis, not mid-letter at the
// delete button.
void TestNotifications::aLongTitleEndsInAnEllipsis() {
  const QString title = QStringLiteral("The quarterly meeting of the northern sales team");
  World w;
  w.app->window().resize(360, 600);
  w.backend.script(kFetch,
                   ScriptedReply::json(reply({row(9, "The quarterly meeting of the northern sales team")})));
  QVERIFY(w.app->router().offAllNamed("/NotificationPage"));
  QWidget* page = w.app->router().currentPage();
  QTRY_COMPARE(page->findChildren<QWidget*>("notificationCard").size(), 1);
  QWidget* card = page->findChild<QWidget*>("notificationCard");
  auto* label = card->findChild<QLabel*>("notificationTitle");
  QTRY_VERIFY(label->isVisible() && label->text().endsWith(QChar(0x2026)));
  QVERIFY(title.startsWith(label->text().chopped(1)));
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
  QCOMPARE(shownToolTip(label), title);
  auto* remove = card->findChild<QWidget*>("notificationDelete");
  const QRect titleRect(label->mapTo(card, QPoint(0, 0)), label->size());
  const QRect removeRect(remove->mapTo(card, QPoint(0, 0)), remove->size());
  QVERIFY(!titleRect.intersects(removeRect));
}

// A firm's 30,000 notifications on the bell's page: leaving it leaves what the page made of them (the
// card list's ids and keys) to a worker to free, not to the turn that takes the user home; they are
// freed once it runs. The controller's list, the box's, stays for the next controller. The home
// page's controller, the same class, goes the same way when a tile replaces the home page.
void TestNotifications::leavingFreesTheListOnAWorker() {
  constexpr int kCount = 30000;
  World w;
  w.storeMany(kCount);
  w.open("/NotificationPage");
  const QPointer<NotificationController> c = w.host().registry().find<NotificationController>();
  QVERIFY(c);
  QTRY_COMPARE_WITH_TIMEOUT(c->unreadCount(), kCount, kSlowMs);
  QTRY_COMPARE_WITH_TIMEOUT(w.find<platform::CardList>("notificationList")->count(), kCount, kSlowMs);
  // Each row's id and key hold well over 64 bytes of their own. A fetch still under way when the
  // page goes frees its reply where it ends: not what is measured.
  QVERIFY(waitForQuietNetwork(w.host()));
  QVERIFY(!c->isLoading);
  checkLeftToWorker([&w] { w.router().offAllNamed("/home"); }, [&c] { return !c; }, qint64(kCount) * 64);
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
