// The box store's work off the UI thread: replacements made and written on a worker and swapped in,
// and boxes opened in the background.
#include "model/class/drname_for_test.h"

#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_store.h"
#include "test_await.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
QStringList leftovers(const QString& folder) { return QDir(folder).entryList({"*.next-*"}, QDir::Files); }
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
  void openedInTheBackground();
  void readerThatDoesNotAwaitGetsTheContent();
  void damagedFileOpenedInTheBackground();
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
  QVERIFY(leftovers(folder).isEmpty());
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
  QVERIFY(leftovers(folder).isEmpty());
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
