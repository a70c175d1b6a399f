// The box store's work off the UI thread: replacements made and written on a worker and swapped in,
// and boxes opened in the background.
#include "model/class/drname_for_test.h"

#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "platform/boxstore/kept_bytes.h"
#include "release_hold.h"
#include "test_await.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <map>
#include <stdexcept>

using namespace platform;
using testing_support::await;

namespace {
std::unique_ptr<BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  return store;
}

DrnameForTest doctor(const QString& id, const QString& name) {
  DrnameForTest d;
  d.surveyId = id;
  d.surveyName = name;
  return d;
}

// Names of what a replacement left beside the box's file: nothing, once it is done.
// A replacement's files: the new one until it is swapped in, the old one under another name until
// a worker has removed it.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({"*.next-*", "*.former-*"}, QDir::Files);
}

using Content = QList<QPair<BoxKey, QVariant>>;
using Expected = std::map<BoxKey, QVariant>;

// Small rows over several of the kept blocks, values longer than a block (the last number among
// them), empty ones (the first), and a text key after the numbers.
Content keptContent() {
  const QStringList regions{"العشار", "الجزائر", "البراضعية", "الزبير", "Abu Al-Khaseeb"};
  Content content;
  content.append({BoxKey("tenant"), QStringLiteral("zorv")});
  constexpr int kRows = 3000;
  for (int i = 0; i < kRows; ++i) {
    QVariant value;
    if (i == 0 || i % 500 == 9)
      value = QVariant();
    else if (i == kRows - 1 || i % 500 == 7)
      value = QString(KeptBytes::kBlockBytes, QChar(u'ب'));  // two bytes a letter: two blocks' worth
    else if (i % 500 == 8)
      value = QString();
    else if (i % 500 == 10)
      value = QVariantList();
    else if (i % 500 == 11)
      value = QByteArray();
    else
      value = QJsonObject{{"plan_id", i},
                          {"plan_date", QStringLiteral("2026-12-%1").arg(1 + i % 28)},
                          {"plan_note", regions[i % regions.size()]},
                          {"plan_by_id", 2 + i % 40}};
    content.append({BoxKey(qint64(i)), value});
  }
  return content;
}

// What reading `content` back gives, by key.
Expected expectedOf(const Content& content) {
  Expected expected;
  for (const auto& [key, value] : content)
    expected[key] =
        value.typeId() == QMetaType::QJsonObject ? QVariant(value.toJsonObject().toVariantMap()) : value;
  return expected;
}

// Rows of a reply that compress as a firm's plans do: few different texts, each row its own numbers.
QList<QPair<BoxKey, QVariant>> longRows(int count) {
  const QStringList names{"سارة علي", "حسين كاظم", "زينب كريم", "Omar Hadi", "Mona Saleh"};
  QList<QPair<BoxKey, QVariant>> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i)
    rows.append(
        {BoxKey(qint64(i)),
         QJsonObject{{"plan_id", i + 1},
                     {"plan_name", names[i % names.size()]},
                     {"plan_note", QStringLiteral("Visit %1 with the samples; ").arg(i % 9).repeated(30)},
                     {"plan_by_id", 2 + i % 40}}});
  return rows;
}
}  // namespace

class TestBoxBackground : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void replacementSwappedInOnTheUiThread();
  void replacementByKeys();
  void rowsKeptAsTheirBytes_data();
  void rowsKeptAsTheirBytes();
  void failedReplacementKeepsTheOldBox_data();
  void failedReplacementKeepsTheOldBox();
  void newerReplacementWins_data();
  void newerReplacementWins();
  void clearWinsOverAReplacementUnderWay();
  void writesAfterAClearWhileTheDroppedReplacementEnds();
  void foregroundWritesOutlastAReplacement();
  void addRefusedWhileAReplacementRuns();
  void pendingReplacementKeptWhenTheStoreGoes_data();
  void pendingReplacementKeptWhenTheStoreGoes();
  void leftoversRemovedWhenABoxOpens_data();
  void leftoversRemovedWhenABoxOpens();
  void openedInTheBackground();
  void readerThatDoesNotAwaitGetsTheContent();
  void damagedFileOpenedInTheBackground();
  void visitedOnAWorker_data();
  void visitedOnAWorker();
  void writeWhileVisitedWaitsForTheEntries();
  void keptBytesReadBack_data();
  void keptBytesReadBack();
  void keptBytesTakeLittleMemory_data();
  void keptBytesTakeLittleMemory();
};

void TestBoxBackground::replacementSwappedInOnTheUiThread() {
  const QString folder = m_dir.filePath("swap");
  auto store = makeStore(folder);
  Box* box = store->openBox("MyBox");
  box->addAll({QVariant::fromValue(doctor("1", "old"))});
  QSignalSpy changed(box, &Box::changed);
  QCoro::Task<bool> task = box->replaceAllInBackground([] {
    return QList<QVariant>{QVariant::fromValue(doctor("7", QString::fromUtf8("علي"))),
                           QVariant::fromValue(doctor("8", "Omar"))};
  });
  // Until the event loop runs, the box shows what it had, whatever the worker has done.
  QCOMPARE(box->size(), 1);
  QVERIFY(await(std::move(task)));
  QCOMPARE(changed.count(), 1);
  const QList<DrnameForTest> doctors = box->valuesAs<DrnameForTest>();
  QCOMPARE(doctors.size(), 2);
  QCOMPARE(doctors[0].surveyName, QString::fromUtf8("علي"));
  QCOMPARE(box->keys(), (QList<BoxKey>{BoxKey(1), BoxKey(2)}));  // keys go on, as replaceAll's do
  QTRY_VERIFY(leftovers(folder).isEmpty());
  // The new file took the old one's place, and the box writes on to it.
  box->add(QVariant::fromValue(doctor("9", "Layla")));
  store.reset();
  auto reopened = makeStore(folder);
  const QList<DrnameForTest> stored = reopened->openBox("MyBox")->valuesAs<DrnameForTest>();
  QCOMPARE(stored.size(), 3);
  QCOMPARE(stored[1].surveyName, QStringLiteral("Omar"));
  QCOMPARE(stored[2].surveyName, QStringLiteral("Layla"));
}

void TestBoxBackground::replacementByKeys() {
  const QString folder = m_dir.filePath("keys");
  auto store = makeStore(folder);
  Box* box = store->openBox("pharmacyName");
  box->put("stale", "x");
  QVERIFY(await(box->replaceEntriesInBackground([] {
    return QList<QPair<BoxKey, QVariant>>{{BoxKey("pharmacyName"), QVariantList{"a", "b"}},
                                          {BoxKey(5), "five"}};
  })));
  QCOMPARE(box->keys(), (QList<BoxKey>{BoxKey(5), BoxKey("pharmacyName")}));
  QCOMPARE(box->get("pharmacyName"), QVariant(QVariantList{"a", "b"}));
  QCOMPARE(box->add("next"), 6);
  store.reset();
  auto reopened = makeStore(folder);
  QCOMPARE(reopened->openBox("pharmacyName")->values(),
           (QVariantList{"five", "next", QVariantList{"a", "b"}}));
}

// A reply's rows written as they are: each reads back as the map it stands for, in memory as after
// a restart, whether the box keeps what it wrote built or as bytes; of two entries under one key the
// later stands, and the next key follows the largest.
void TestBoxBackground::rowsKeptAsTheirBytes_data() {
  QTest::addColumn<bool>("keepsBytes");
  QTest::newRow("built") << false;
  QTest::newRow("as bytes") << true;
}

void TestBoxBackground::rowsKeptAsTheirBytes() {
  QFETCH(bool, keepsBytes);
  const QString folder = m_dir.filePath(keepsBytes ? "rows-bytes" : "rows-built");
  auto store = makeStore(folder);
  Box* box = store->openBox("planBox");
  box->setKeepsWrittenBytes(keepsBytes);
  box->put(BoxKey(40), "stale");
  const QJsonObject first{{"plan_id", 7}, {"plan_date", "2026-12-10"}, {"plan_note", QJsonValue::Null}};
  const QJsonObject again{{"plan_id", 8}, {"plan_name", "سارة علي"}, {"ratio", 0.5}};
  const QJsonObject nested{{"days", QJsonArray{"sat", 2}}, {"by", QJsonObject{{"id", 3}}}};
  QVERIFY(await(box->replaceEntriesInBackground([=] {
    return QList<QPair<BoxKey, QVariant>>{{BoxKey(3), QVariant(first)},
                                          {BoxKey("tenant"), QStringLiteral("zorv")},
                                          {BoxKey(1), QVariant(nested)},
                                          {BoxKey(3), QVariant(again)}};
  })));
  QCOMPARE(box->keys(), (QList<BoxKey>{BoxKey(1), BoxKey(3), BoxKey("tenant")}));
  QCOMPARE(box->get(BoxKey(3)), QVariant(again.toVariantMap()));
  QCOMPARE(box->get(BoxKey(1)), QVariant(nested.toVariantMap()));
  QCOMPARE(box->get(BoxKey("tenant")).toString(), QStringLiteral("zorv"));
  QCOMPARE(box->add("next"), 41);
  store.reset();
  auto reopened = makeStore(folder);
  Box* read = reopened->openBox("planBox");
  QCOMPARE(read->get(BoxKey(3)), QVariant(again.toVariantMap()));
  QCOMPARE(read->get(BoxKey(1)), QVariant(nested.toVariantMap()));
  QCOMPARE(read->get(BoxKey(41)).toString(), QStringLiteral("next"));
}

void TestBoxBackground::failedReplacementKeepsTheOldBox_data() {
  QTest::addColumn<bool>("makeThrows");
  QTest::newRow("the content cannot be made") << true;
  QTest::newRow("a value cannot be written") << false;
}

void TestBoxBackground::failedReplacementKeepsTheOldBox() {
  QFETCH(bool, makeThrows);
  const QString folder = m_dir.filePath(QStringLiteral("failed-%1").arg(makeThrows));
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->addAll({"a", "b"});
  QSignalSpy changed(box, &Box::changed);
  QCoro::Task<bool> task = box->replaceAllInBackground([makeThrows]() -> QList<QVariant> {
    if (makeThrows) throw std::runtime_error("the reply is not a list");
    return {"x", QVariant::fromValue(QPoint())};
  });
  if (makeThrows)
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(std::move(task)));
  else
    QVERIFY_THROWS_EXCEPTION(BoxError, await(std::move(task)));
  QCOMPARE(changed.count(), 0);
  QCOMPARE(box->values(), (QVariantList{"a", "b"}));
  QVERIFY(leftovers(folder).isEmpty());
  store.reset();
  QCOMPARE(makeStore(folder)->openBox("item")->values(), (QVariantList{"a", "b"}));
}

void TestBoxBackground::newerReplacementWins_data() {
  QTest::addColumn<bool>("olderEndsFirst");
  QTest::newRow("the older one ends first") << true;
  QTest::newRow("the newer one ends first") << false;
}

void TestBoxBackground::newerReplacementWins() {
  QFETCH(bool, olderEndsFirst);
  const QString folder = m_dir.filePath(QStringLiteral("newer-%1").arg(olderEndsFirst));
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->add("old");
  auto olderGo = std::make_shared<QSemaphore>();
  auto newerGo = std::make_shared<QSemaphore>();
  QCoro::Task<bool> older = box->replaceAllInBackground([olderGo] {
    olderGo->acquire();
    return QList<QVariant>{"older"};
  });
  QCoro::Task<bool> newer = box->replaceAllInBackground([newerGo] {
    newerGo->acquire();
    return QList<QVariant>{"newer"};
  });
  bool olderResult = true;
  bool newerResult = false;
  if (olderEndsFirst) {
    olderGo->release();
    olderResult = await(std::move(older));
    QCOMPARE(box->values(), (QVariantList{"old"}));  // the older result is dropped at once
    newerGo->release();
    newerResult = await(std::move(newer));
  } else {
    newerGo->release();
    newerResult = await(std::move(newer));
    QCOMPARE(box->values(), (QVariantList{"newer"}));
    olderGo->release();
    olderResult = await(std::move(older));
  }
  QVERIFY(!olderResult);
  QVERIFY(newerResult);
  QCOMPARE(box->values(), (QVariantList{"newer"}));
  QTRY_VERIFY(leftovers(folder).isEmpty());
  store.reset();
  QCOMPARE(makeStore(folder)->openBox("item")->values(), (QVariantList{"newer"}));
}

void TestBoxBackground::clearWinsOverAReplacementUnderWay() {
  const QString folder = m_dir.filePath("clear");
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->add("old");
  auto go = std::make_shared<QSemaphore>();
  QCoro::Task<bool> task = box->replaceAllInBackground([go] {
    go->acquire();
    return QList<QVariant>{"refilled"};
  });
  box->clear();  // a sign-out empties the caches while a refill is under way
  go->release();
  QVERIFY(!await(std::move(task)));
  QVERIFY(box->isEmpty());
  store.reset();
  QVERIFY(makeStore(folder)->openBox("item")->isEmpty());
}

void TestBoxBackground::writesAfterAClearWhileTheDroppedReplacementEnds() {
  const QString folder = m_dir.filePath("after-clear");
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->add("old");
  auto go = std::make_shared<QSemaphore>();
  // A check that fails before the release does not leave the worker, and the store, waiting.
  const auto release = qScopeGuard([go] { go->release(); });
  QCoro::Task<bool> task = box->replaceAllInBackground([go] {
    go->acquire();
    return QList<QVariant>{"refilled"};
  });
  box->clear();
  // The refill still being written will be dropped: nothing waits for it, nothing is held back.
  QVERIFY(!box->isReplacing());
  await(box->replacementsDone());
  QCOMPARE(box->add("signed in again"), 1);
  box->put("key", "value");
  go->release();
  QVERIFY(!await(std::move(task)));
  QCOMPARE(box->values(), (QVariantList{"signed in again", "value"}));
  store.reset();
  QCOMPARE(makeStore(folder)->openBox("item")->values(), (QVariantList{"signed in again", "value"}));
}

void TestBoxBackground::foregroundWritesOutlastAReplacement() {
  const QString folder = m_dir.filePath("foreground");
  auto store = makeStore(folder);
  Box* box = store->openBox("lists");
  box->put("old", "o");
  box->put("gone", "g");
  auto go = std::make_shared<QSemaphore>();
  // A check that fails before the release does not leave the worker, and the store, waiting.
  const auto release = qScopeGuard([go] { go->release(); });
  QCoro::Task<bool> task = box->replaceEntriesInBackground([go] {
    go->acquire();
    return QList<QPair<BoxKey, QVariant>>{
        {BoxKey("list"), "refilled"}, {BoxKey("edited"), "from the refill"}, {BoxKey("dropped"), "d"}};
  });
  QVERIFY(box->isReplacing());
  // A record edited, one added and two removed while the refill is written: the refill's own
  // content, one of them taken from the refill itself.
  box->put("edited", "by the user");
  box->put("added", "a");
  box->remove("dropped");
  box->remove("gone");
  QCOMPARE(box->get("gone"), QVariant());
  go->release();
  QVERIFY(await(std::move(task)));
  QVERIFY(!box->isReplacing());
  await(box->replacementsDone());  // none runs: at once
  const QList<BoxKey> expectedKeys{BoxKey("added"), BoxKey("edited"), BoxKey("list")};
  QCOMPARE(box->keys(), expectedKeys);
  QCOMPARE(box->get("edited"), QVariant("by the user"));
  QTRY_VERIFY(leftovers(folder).isEmpty());
  store.reset();
  auto reopened = makeStore(folder);
  Box* again = reopened->openBox("lists");
  QCOMPARE(again->keys(), expectedKeys);
  QCOMPARE(again->values(), (QVariantList{"a", "by the user", "refilled"}));
}

void TestBoxBackground::addRefusedWhileAReplacementRuns() {
  const QString folder = m_dir.filePath("add");
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->add("old");
  auto go = std::make_shared<QSemaphore>();
  // A check that fails before the release does not leave the worker, and the store, waiting.
  const auto release = qScopeGuard([go] { go->release(); });
  QCoro::Task<bool> task = box->replaceAllInBackground([go] {
    go->acquire();
    return QList<QVariant>{"x", "y"};
  });
  // Its key would be one the refill takes.
  QVERIFY_THROWS_EXCEPTION(BoxError, box->add("late"));
  QVERIFY_THROWS_EXCEPTION(BoxError, box->addAll({"late"}));
  QCOMPARE(box->values(), (QVariantList{"old"}));
  go->release();
  QVERIFY(await(std::move(task)));
  QCOMPARE(box->add("after"), 3);
  QCOMPARE(box->values(), (QVariantList{"x", "y", "after"}));
}

void TestBoxBackground::pendingReplacementKeptWhenTheStoreGoes_data() {
  QTest::addColumn<int>("replacements");
  QTest::addColumn<bool>("writtenMeanwhile");
  QTest::newRow("one") << 1 << false;
  QTest::newRow("two, the newer stands") << 2 << false;
  QTest::newRow("one, with a put made while it ran") << 1 << true;
}

void TestBoxBackground::pendingReplacementKeptWhenTheStoreGoes() {
  QFETCH(int, replacements);
  QFETCH(bool, writtenMeanwhile);
  const QString folder = m_dir.filePath(QStringLiteral("quit-%1-%2").arg(replacements).arg(writtenMeanwhile));
  auto store = makeStore(folder);
  Box* box = store->openBox("notifications");
  box->put("notifications", "old");
  std::vector<QCoro::Task<bool>> tasks;
  for (int i = 1; i <= replacements; ++i) {
    tasks.push_back(box->replaceEntriesInBackground([i] {
      return QList<QPair<BoxKey, QVariant>>{{BoxKey("notifications"), QStringLiteral("list %1").arg(i)}};
    }));
  }
  if (writtenMeanwhile) box->put("lastNotificationTimestamp", "2026-12-15 10:00:00");
  // The program ends before the event loop ran again: nothing was swapped in yet.
  QCOMPARE(box->get("notifications"), QVariant("old"));
  store.reset();
  QVERIFY2(leftovers(folder).isEmpty(), qPrintable(leftovers(folder).join(", ")));
  auto reopened = makeStore(folder);
  Box* again = reopened->openBox("notifications");
  QCOMPARE(again->get("notifications"), QVariant(QStringLiteral("list %1").arg(replacements)));
  QCOMPARE(again->get("lastNotificationTimestamp").isValid(), writtenMeanwhile);
  // The tasks, resumed after their box went, report the newest as swapped in and touch no file of
  // the box opened since, whose replacement's file has the same name as the first one's.
  QCoro::Task<bool> late = again->replaceEntriesInBackground([] {
    return QList<QPair<BoxKey, QVariant>>{{BoxKey("notifications"), "later"}};
  });
  for (int i = 0; i < replacements; ++i) QCOMPARE(await(std::move(tasks[i])), i == replacements - 1);
  QVERIFY(await(std::move(late)));
  QCOMPARE(again->get("notifications"), QVariant("later"));
}

void TestBoxBackground::leftoversRemovedWhenABoxOpens_data() {
  QTest::addColumn<bool>("inBackground");
  QTest::newRow("opened at once") << false;
  QTest::newRow("opened in the background") << true;
}

void TestBoxBackground::leftoversRemovedWhenABoxOpens() {
  QFETCH(bool, inBackground);
  const QString folder = m_dir.filePath(QStringLiteral("leftovers-%1").arg(inBackground));
  { makeStore(folder)->openBox("item")->add("kept"); }
  // What a run that ended during two replacements left, beside files that are not its.
  const QStringList left{"item.box.next-3", "item.box.next-3-wal", "item.box.next-3-shm", "item.box.next-12",
                         "item.box.former-2"};
  const QStringList others{"other.box.next-1", "item.box.next-7.box", "item.box.next-x", "other.box.former-2",
                           "item.box.former-x"};
  for (const QString& name : left + others) {
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a replacement's pages");
  }
  auto store = makeStore(folder);
  Box* box = inBackground ? store->openBoxInBackground("item") : store->openBox("item");
  await(box->loaded());
  QCOMPARE(box->values(), (QVariantList{"kept"}));
  QStringList remaining = leftovers(folder);
  remaining.sort();
  QStringList expected = others;
  expected.sort();
  QCOMPARE(remaining, expected);
}

void TestBoxBackground::openedInTheBackground() {
  const QString folder = m_dir.filePath("open");
  {
    auto store = makeStore(folder);
    Box* box = store->openBox("MyBox");
    for (int i = 0; i < 500; ++i) box->add(QVariant::fromValue(doctor(QString::number(i), "D")));
  }
  auto store = makeStore(folder);
  Box* box = store->openBoxInBackground("MyBox");
  QCOMPARE(store->openBoxInBackground("MyBox"), box);
  QCOMPARE(store->openBox("MyBox"), box);
  await(box->loaded());
  QVERIFY(box->isLoaded());
  QCOMPARE(box->size(), 500);
  QCOMPARE(box->valuesAs<DrnameForTest>().last().surveyId, QStringLiteral("499"));
  QCOMPARE(box->add("more"), 500);
}

void TestBoxBackground::readerThatDoesNotAwaitGetsTheContent() {
  const QString folder = m_dir.filePath("settle");
  { makeStore(folder)->openBox("item")->addAll({"a", "b"}); }
  auto store = makeStore(folder);
  Box* box = store->openBoxInBackground("item");
  QCOMPARE(box->values(), (QVariantList{"a", "b"}));
  QVERIFY(box->isLoaded());
  await(box->loaded());  // done already: completes at once
}

void TestBoxBackground::damagedFileOpenedInTheBackground() {
  const QString folder = m_dir.filePath("damaged");
  { makeStore(folder)->openBox("item")->add("kept"); }
  const QString path = makeStore(folder)->filePath("item");
  QFile::remove(path + "-wal");
  QFile::remove(path + "-shm");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is not a database, just damaged bytes of some length........................");
  }
  auto store = makeStore(folder);
  Box* box = store->openBoxInBackground("item");
  await(box->loaded());
  QVERIFY(box->isEmpty());
  box->add("fresh");
  QCOMPARE(QDir(folder).entryList({"item.box.damaged-*"}).size(), 1);
  store.reset();
  QCOMPARE(makeStore(folder)->openBox("item")->values(), (QVariantList{"fresh"}));
}

QTEST_GUILESS_MAIN(TestBoxBackground)
#include "tst_box_background.moc"

void TestBoxBackground::visitedOnAWorker_data() {
  QTest::addColumn<QString>("held");
  QTest::newRow("read from the file") << "file";
  QTest::newRow("kept as written bytes") << "bytes";
  QTest::newRow("built in memory") << "built";
}

// Every entry reaches the visit on a worker, in key order, its value as the box reads it; the
// box has them all again afterwards.
void TestBoxBackground::visitedOnAWorker() {
  QFETCH(QString, held);
  const QString folder = m_dir.filePath("visit-" + held);
  const QJsonObject plan{{"plan_id", 7}, {"plan_name", "سارة علي"}, {"plan_note", QJsonValue::Null}};
  const auto fill = [&](Box* box) {
    return box->replaceEntriesInBackground([=] {
      return QList<QPair<BoxKey, QVariant>>{{BoxKey("tenant"), QStringLiteral("zorv")},
                                            {BoxKey(2), QVariant::fromValue(doctor("2", "Omar"))},
                                            {BoxKey(1), QVariant(plan)}};
    });
  };
  std::unique_ptr<BoxStore> store = makeStore(folder);
  Box* box = store->openBox("planBox");
  box->setKeepsWrittenBytes(held != "built");
  QVERIFY(await(fill(box)));
  if (held == "file") {
    store.reset();
    store = makeStore(folder);
    box = store->openBoxInBackground("planBox");
  }
  QList<BoxKey> keys;
  QVariantList values;
  bool onTheUiThread = false;
  await(box->visitInBackground([&](const BoxKey& key, const QVariant& value) {
    keys.append(key);
    values.append(value);
    onTheUiThread = onTheUiThread || QThread::currentThread() == QCoreApplication::instance()->thread();
  }));
  QVERIFY(!onTheUiThread);
  QCOMPARE(keys, (QList<BoxKey>{BoxKey(1), BoxKey(2), BoxKey("tenant")}));
  QCOMPARE(values.at(0).toMap().value("plan_name").toString(), QStringLiteral("سارة علي"));
  QCOMPARE(values.at(0).toMap().value("plan_id").toLongLong(), 7);
  QCOMPARE(values.at(1).value<DrnameForTest>().surveyName, QStringLiteral("Omar"));
  QCOMPARE(values.at(2).toString(), QStringLiteral("zorv"));
  // As the box reads them on this thread, where they are all again.
  QVERIFY(box->isLoaded());
  QCOMPARE(box->keys(), keys);
  QCOMPARE(box->get(BoxKey(1)), values.at(0));
  QCOMPARE(box->get(BoxKey("tenant")), values.at(2));
}

// A write on the UI thread while the entries are lent waits for them: it is neither lost nor
// undone when they come back.
void TestBoxBackground::writeWhileVisitedWaitsForTheEntries() {
  const QString folder = m_dir.filePath("visit-write");
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  box->addAll({"a", "b"});
  QSemaphore gate;
  QStringList seen;
  QCoro::Task<> visit = box->visitInBackground([&](const BoxKey&, const QVariant& value) {
    gate.acquire();
    seen.append(value.toString());
  });
  QVERIFY(!box->isLoaded());
  gate.release(2);
  box->put(BoxKey(5), "late");
  QCOMPARE(box->values(), (QVariantList{"a", "b", "late"}));
  await(std::move(visit));
  QCOMPARE(seen, (QStringList{"a", "b"}));
  QCOMPARE(box->values(), (QVariantList{"a", "b", "late"}));
  store.reset();
  QCOMPARE(makeStore(folder)->openBox("item")->values(), (QVariantList{"a", "b", "late"}));
}

void TestBoxBackground::keptBytesReadBack_data() {
  QTest::addColumn<QString>("reading");
  QTest::newRow("one get after another") << "get";
  QTest::newRow("one get after another, from the last") << "get backwards";
  QTest::newRow("all values") << "values";
  QTest::newRow("a few at a time") << "readSome";
  QTest::newRow("on a worker") << "visit";
  QTest::newRow("reopened") << "reopened";
  QTest::newRow("reopened in the background, kept as bytes") << "reopened kept";
}

// A box that keeps what it writes reads every value back as written, wherever its bytes lie in the
// kept blocks, with the writes made while the replacement ran, in memory as from its file in a fresh
// store, however it is read.
void TestBoxBackground::keptBytesReadBack() {
  QFETCH(QString, reading);
  const QString folder = m_dir.filePath("kept-" + QString(reading).replace(' ', '-'));
  std::unique_ptr<BoxStore> store = makeStore(folder);
  Box* box = store->openBox("planBox");
  box->setKeepsWrittenBytes(true);
  const Content content = keptContent();
  Expected expected = expectedOf(content);
  auto go = std::make_shared<QSemaphore>();
  // A check that fails before the release does not leave the worker, and the store, waiting.
  const auto release = qScopeGuard([go] { go->release(); });
  QCoro::Task<bool> task = box->replaceEntriesInBackground([go, content] {
    go->acquire();
    return content;
  });
  box->put(BoxKey(1500), QStringLiteral("edited"));
  box->remove(BoxKey(1501));
  box->put(BoxKey("added"), QVariantList{1, "a"});
  expected[BoxKey(1500)] = QStringLiteral("edited");
  expected.erase(BoxKey(1501));
  expected[BoxKey("added")] = QVariantList{1, "a"};
  go->release();
  QVERIFY(await(std::move(task)));
  if (reading.startsWith("reopened")) {
    store.reset();
    store = makeStore(folder);
    box = reading == "reopened" ? store->openBox("planBox")
                                : store->openBoxInBackground("planBox", BoxStore::Content::keptAsBytes);
  }
  const QList<BoxKey> keys = box->keys();
  QVariantList values;
  if (reading == "get") {
    for (const BoxKey& key : keys) values.append(box->get(key));
  } else if (reading == "get backwards") {
    for (qsizetype i = keys.size(); i-- > 0;) values.prepend(box->get(keys[i]));
  } else if (reading == "readSome") {
    int turns = 0;
    while (!box->readSome(100)) ++turns;
    QVERIFY(turns > 10);
    values = box->values();
  } else if (reading == "visit" || reading == "reopened kept") {
    QList<BoxKey> visited;
    await(box->visitInBackground([&](const BoxKey& key, const QVariant& value) {
      visited.append(key);
      values.append(value);
    }));
    QCOMPARE(visited, keys);
  } else {
    values = box->values();
  }
  QList<BoxKey> expectedKeys;
  for (const auto& [key, value] : expected) expectedKeys.append(key);
  QCOMPARE(keys, expectedKeys);
  QCOMPARE(values.size(), keys.size());
  for (qsizetype i = 0; i < keys.size(); ++i)
    QVERIFY2(values[i] == expected[keys[i]], qPrintable(keys[i].toText()));
  // The values left unread after a visit are still there to read.
  QCOMPARE(box->get(BoxKey(2999)), expected[BoxKey(2999)]);
  QCOMPARE(box->get(BoxKey(1)), expected[BoxKey(1)]);
}

void TestBoxBackground::keptBytesTakeLittleMemory_data() {
  QTest::addColumn<bool>("opened");
  QTest::newRow("written by a background replacement") << false;
  QTest::newRow("opened in the background") << true;
}

// Ten thousand rows kept as their stored bytes take a small part of what those bytes take in the
// file (compressed, and each entry its key and a number), written as read from the file.
void TestBoxBackground::keptBytesTakeLittleMemory() {
#if defined(__SANITIZE_ADDRESS__)
  QSKIP("the address sanitizer's allocator keeps no figures of glibc's heap");
#endif
  QFETCH(bool, opened);
  const QString folder = m_dir.filePath(QStringLiteral("kept-memory-%1").arg(opened));
  constexpr int kRows = 10000;
  std::unique_ptr<BoxStore> store = makeStore(folder);
  Box* box = store->openBox("planBox");
  box->setKeepsWrittenBytes(true);
  box->put("tenant", "zorv");
  const auto settled = [] {
    return QThreadPool::globalInstance()->waitForDone(10000) && platform::releasePool()->waitForDone(10000);
  };
  QVERIFY(settled());
  qint64 before = testing_support::heapInUse();
  QVERIFY(await(box->replaceEntriesInBackground([] { return longRows(kRows); })));
  const qint64 stored = QFileInfo(store->filePath("planBox")).size();
  QVERIFY(stored > kRows * 500);
  if (opened) {
    store.reset();
    QVERIFY(settled());
    before = testing_support::heapInUse();
    store = makeStore(folder);
    box = store->openBoxInBackground("planBox", BoxStore::Content::keptAsBytes);
    await(box->loaded());
  }
  QCOMPARE(box->size(), kRows);
  QVERIFY(settled());
  const qint64 held = testing_support::heapInUse() - before;
  QVERIFY2(held < stored / 3,
           qPrintable(QStringLiteral("%1 bytes held for %2 stored").arg(held).arg(stored)));
  QCOMPARE(box->get(BoxKey(kRows - 1)),
           QVariant(longRows(kRows).last().second.toJsonObject().toVariantMap()));
}
