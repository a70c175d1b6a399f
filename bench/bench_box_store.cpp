// replaceAll of 20,000 cached doctors, and reopening that box, against a bare prepared-statement
// insert (and select) of the same encoded bytes in one transaction.
#include "support/ratio_reporter.h"

#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/box_store.h"
#include "platform/boxstore/sqlite_db.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {
constexpr int kDoctors = 20000;

std::unique_ptr<platform::BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

QList<QVariant> doctors() {
  QList<QVariant> list;
  list.reserve(kDoctors);
  for (int i = 0; i < kDoctors; ++i) {
    DrnameForTest d;
    d.surveyId = QString::number(100000 + i);
    d.surveyName = QStringLiteral("د. أحمد محمود %1").arg(i);
    d.surveyRegion = QStringLiteral("Region %1").arg(i % 40);
    d.surveyPharmacy = QStringLiteral("Pharmacy %1").arg(i % 300);
    d.surveyClass = QStringLiteral("A+");
    d.surveySpeciality = QStringLiteral("Internal medicine");
    d.surveyZone = QStringLiteral("القاهرة");
    list.append(QVariant::fromValue(d));
  }
  return list;
}

QList<QByteArray> encoded(const platform::BoxStore& store, const QList<QVariant>& values) {
  QList<QByteArray> blobs;
  for (const QVariant& v : values) {
    platform::BoxWriter writer(&store.adapters());
    writer.write(v);
    blobs.append(writer.take());
  }
  return blobs;
}

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<platform::BoxStore> store = makeStore(dir.path());
  QList<QVariant> values = doctors();
  QList<QByteArray> blobs = encoded(*store, values);
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void openBare(platform::SqliteDatabase& db) {
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=NORMAL");
  db.exec("CREATE TABLE IF NOT EXISTS entries (key PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
}
}  // namespace

static void BM_BoxReplaceAll(benchmark::State& state) {
  Fixture& f = fixture();
  platform::Box* box = f.store->openBox("MyBox");
  for (auto _ : state) box->replaceAll(f.values);
}
BENCHMARK(BM_BoxReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_BareInsert(benchmark::State& state) {
  Fixture& f = fixture();
  platform::SqliteDatabase db(f.dir.filePath("bare.box"));
  openBare(db);
  qint64 key = 0;
  for (auto _ : state) {
    db.transaction([&] {
      db.exec("DELETE FROM entries");
      platform::SqliteStatement insert = db.prepare("INSERT INTO entries (key, value) VALUES (?, ?)");
      for (const QByteArray& blob : f.blobs) {
        insert.bindInt(1, key++);
        insert.bindBlob(2, blob);
        insert.step();
        insert.reset();
      }
    });
  }
}
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_BoxReopen(benchmark::State& state) {
  Fixture& f = fixture();
  f.store->openBox("MyBox")->replaceAll(f.values);
  for (auto _ : state) {
    auto store = makeStore(f.dir.path());
    benchmark::DoNotOptimize(store->openBox("MyBox")->size());
  }
}
BENCHMARK(BM_BoxReopen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reopening and then building every record, as the report form's first doctor search does.
static void BM_BoxReopenAndRead(benchmark::State& state) {
  Fixture& f = fixture();
  f.store->openBox("MyBox")->replaceAll(f.values);
  for (auto _ : state) {
    auto store = makeStore(f.dir.path());
    benchmark::DoNotOptimize(store->openBox("MyBox")->valuesAs<DrnameForTest>().size());
  }
}
BENCHMARK(BM_BoxReopenAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_BareSelect(benchmark::State& state) {
  Fixture& f = fixture();
  {
    platform::SqliteDatabase db(f.dir.filePath("bare.box"));
    openBare(db);
    db.transaction([&] {
      db.exec("DELETE FROM entries");
      platform::SqliteStatement insert = db.prepare("INSERT INTO entries (key, value) VALUES (?, ?)");
      qint64 key = 0;
      for (const QByteArray& blob : f.blobs) {
        insert.bindInt(1, key++);
        insert.bindBlob(2, blob);
        insert.step();
        insert.reset();
      }
    });
  }
  for (auto _ : state) {
    platform::SqliteDatabase db(f.dir.filePath("bare.box"));
    openBare(db);
    platform::SqliteStatement select = db.prepare("SELECT key, value FROM entries");
    QList<QByteArray> blobs;
    blobs.reserve(kDoctors);
    while (select.step()) {
      benchmark::DoNotOptimize(select.columnInt(0));
      blobs.append(QByteArray(select.columnBlobView(1)));
    }
    benchmark::DoNotOptimize(blobs.size());
  }
}
BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

VELMORA_BENCHMARK_MAIN_WITH_RATIOS({"BM_BoxReplaceAll/real_time", "BM_BareInsert/real_time"},
                                   {"BM_BoxReopen/real_time", "BM_BareSelect/real_time"})
