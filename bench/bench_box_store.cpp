// replaceAll of 20,000 cached doctors, and reopening that box, against a bare prepared-statement
// insert (and select) of the same encoded bytes in one transaction; each pair runs by turns, so
// that its ratio compares one state of the machine.
#include "support/interleaved_pair.h"

#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/box_store.h"
#include "platform/boxstore/sqlite_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {
constexpr int kDoctors = 20000;

// Each store gets its own adapters before a box is opened, so a reopened store can decode what an
// earlier one wrote.
std::unique_ptr<platform::BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

// The ids run from 100000 to 119999 and so have equal length, while regions and pharmacies repeat.
// Number 301 has the id "100301", "Region 21" (301 % 40) and "Pharmacy 1" (301 % 300).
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

// Encodes with the store's own adapters, outside the measured time, so the bare side has no
// encoding to do while replaceAll starts from the values.
QList<QByteArray> encoded(const platform::BoxStore& store, const QList<QVariant>& values) {
  QList<QByteArray> blobs;
  for (const QVariant& v : values) {
    platform::BoxWriter writer(&store.adapters());
    writer.write(v);
    blobs.append(writer.take());
  }
  return blobs;
}

// The order of the members counts: the store needs the folder, the blobs need both store and
// values. Destruction runs backwards, so the store goes before its folder is removed.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<platform::BoxStore> store = makeStore(dir.path());
  QList<QVariant> values = doctors();
  QList<QByteArray> blobs = encoded(*store, values);
};

// Built at the first call and then shared by the benchmarks, which call it before their measured
// part.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void openBare(platform::SqliteDatabase& db) {
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=NORMAL");
  // IF NOT EXISTS because the select benchmark opens the same file again in each run.
  db.exec("CREATE TABLE IF NOT EXISTS entries (key PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID");
}
}  // namespace

namespace {
template <class Work>
std::optional<double> timed(Work work) {
  QElapsedTimer clock;
  clock.start();
  work();
  // Nanoseconds to seconds: 2,500,000 ns become 0.0025.
  return double(clock.nsecsElapsed()) / 1e9;
}

void bareWrite(platform::SqliteDatabase& db, const QList<QByteArray>& blobs) {
  // One transaction for the delete and the inserts; otherwise SQLite would commit each of the
  // 20,000 rows by itself, and the commits would outweigh the inserts.
  db.transaction([&] {
    db.exec("DELETE FROM entries");
    platform::SqliteStatement insert = db.prepare("INSERT INTO entries (key, value) VALUES (?, ?)");
    qint64 key = 0;
    for (const QByteArray& blob : blobs) {
      insert.bindInt(1, key++);
      insert.bindBlob(2, blob);
      insert.step();
      // SQLite takes new bindings only after a reset, so the one prepared statement can serve all
      // the rows.
      insert.reset();
    }
  });
}
}  // namespace

// The iteration time is replaceAll; baseline_ms the bare insert, ratio the first over the second.
static void BM_BoxReplaceAllVsBareInsert(benchmark::State& state) {
  Fixture& f = fixture();
  platform::Box* box = f.store->openBox("MyBox");
  platform::SqliteDatabase db(f.dir.filePath("bare.box"));
  openBare(db);
  runInterleaved(
      state, [&] { return timed([&] { box->replaceAll(f.values); }); },
      [&] { return timed([&] { bareWrite(db, f.blobs); }); });
}
BENCHMARK(BM_BoxReplaceAllVsBareInsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The iteration time is reopening the box; baseline_ms a bare open and select of the same bytes.
static void BM_BoxReopenVsBareSelect(benchmark::State& state) {
  Fixture& f = fixture();
  f.store->openBox("MyBox")->replaceAll(f.values);
  {
    // The block closes this connection before the measuring starts, so the bare side opens the
    // file anew each time.
    platform::SqliteDatabase db(f.dir.filePath("bare.box"));
    openBare(db);
    bareWrite(db, f.blobs);
  }
  // The store is destroyed at the end of the lambda, so closing counts towards the time, as it
  // does for the database in bareSelect.
  const auto reopen = [&] {
    auto store = makeStore(f.dir.path());
    benchmark::DoNotOptimize(store->openBox("MyBox")->size());
  };
  const auto bareSelect = [&] {
    platform::SqliteDatabase db(f.dir.filePath("bare.box"));
    openBare(db);
    platform::SqliteStatement select = db.prepare("SELECT key, value FROM entries");
    QList<QByteArray> blobs;
    blobs.reserve(kDoctors);
    while (select.step()) {
      benchmark::DoNotOptimize(select.columnInt(0));
      // SQLite's blob memory lasts only until the next step, so the bytes of each row go into a
      // QByteArray of their own.
      blobs.append(QByteArray(select.columnBlobView(1)));
    }
    benchmark::DoNotOptimize(blobs.size());
  };
  runInterleaved(
      state, [&] { return timed(reopen); }, [&] { return timed(bareSelect); });
}
BENCHMARK(BM_BoxReopenVsBareSelect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// Reopening and then building every record, as the report form's first doctor search does.
static void BM_BoxReopenAndRead(benchmark::State& state) {
  Fixture& f = fixture();
  f.store->openBox("MyBox")->replaceAll(f.values);
  // No bare counterpart here, so the plain benchmark loop measures the real time, including the
  // closing of the store at the end of each round.
  for (auto _ : state) {
    auto store = makeStore(f.dir.path());
    benchmark::DoNotOptimize(store->openBox("MyBox")->valuesAs<DrnameForTest>().size());
  }
}
BENCHMARK(BM_BoxReopenAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
