#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/box_store.h"
#include "test_await.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {
// A disk under SQLite that fills or fails on demand: a file system in front of the default one whose
// writes succeed until the armed one, and from then on fail the way a full disk (SQLITE_FULL) or a
// failing one (SQLITE_IOERR_WRITE) fails them, until the disk is mended. (The boxes' commits do not
// sync: a write-ahead log with synchronous=NORMAL syncs only when it is checkpointed.)
struct FaultyDisk {
  enum Kind { Fills, FailsWriting };
  static inline sqlite3_vfs* base = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  static inline long operations = 0;
  static inline long failFrom = 0;  // 0: never
  static inline Kind kind = Fills;

  struct File {
    sqlite3_file file;
    sqlite3_file* real;
    const char* path;  // a main database file's or its log's (SQLite keeps it until the close)
    bool log;          // the write-ahead log
  };
  // Besides counting, writes can fail for one kind of file alone, whatever thread writes it.
  static inline bool (*isTarget)(const char* path) = nullptr;
  static inline std::atomic<bool> targetFails{false};
  // Only once the target's write-ahead log has been written: the writes to the file itself are then
  // those that fold the log in, at its close.
  static inline bool afterItsLog = false;
  static inline std::atomic<bool> logWritten{false};
  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static bool failsNow() {
    ++operations;
    return failFrom > 0 && operations >= failFrom;
  }

  static void install() {
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "faulty-disk";
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
      auto* wrapper = reinterpret_cast<File*>(file);
      wrapper->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
      wrapper->path = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) ? name : nullptr;
      wrapper->log = (flags & SQLITE_OPEN_WAL) != 0;
      const int rc = base->xOpen(base, name, wrapper->real, flags, outFlags);
      wrapper->file.pMethods = rc == SQLITE_OK ? &methods : nullptr;
      if (rc == SQLITE_OK && methods.iVersion == 0) wrapMethods(wrapper->real->pMethods);
      return rc;
    };
    sqlite3_vfs_register(&vfs, 1);
  }

  static void wrapMethods(const sqlite3_io_methods* from) {
    methods = *from;
    methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return real(f)->pMethods->xRead(real(f), b, n, o);
    };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      const File* file = reinterpret_cast<File*>(f);
      if (targetFails && file->path && isTarget(file->path)) {
        if (file->log)
          logWritten = true;
        else if (!afterItsLog || logWritten)
          return kind == Fills ? SQLITE_FULL : SQLITE_IOERR_WRITE;
      }
      if (failsNow()) return kind == Fills ? SQLITE_FULL : SQLITE_IOERR_WRITE;
      return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
      return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return real(f)->pMethods->xFetch(real(f), o, n, p);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return real(f)->pMethods->xUnfetch(real(f), o, p);
    };
  }

  static void arm(Kind failure, long from) {
    kind = failure;
    operations = 0;
    failFrom = from;
  }
  // Every write to the database files that `target` picks by their path (a log's path is its file's
  // and "-wal") fails from now on, or, `afterTheLog`, from the first write to their log on.
  static void armFor(Kind failure, bool (*target)(const char*), bool afterTheLog) {
    kind = failure;
    isTarget = target;
    afterItsLog = afterTheLog;
    logWritten = false;
    targetFails = true;
  }
  static void mend() {
    failFrom = 0;
    targetFails = false;
  }
};

std::unique_ptr<platform::BoxStore> openStore(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

QList<QVariant> doctors(int count, const QString& name) {
  QList<QVariant> list;
  for (int i = 0; i < count; ++i) {
    DrnameForTest doctor;
    doctor.surveyId = QString::number(i);
    doctor.surveyName = name + QString(40, u'.');
    list.append(QVariant::fromValue(doctor));
  }
  return list;
}

// The box as comparable text: every key with its value's stored bytes.
QString contentOf(const platform::BoxStore& store, const platform::Box& box) {
  QStringList lines;
  box.forEach([&](const platform::BoxKey& key, const QVariant& value) {
    platform::BoxWriter writer(&store.adapters());
    writer.write(value);
    lines << key.toText() + u'=' + QString::fromLatin1(writer.bytes().toHex());
  });
  return lines.join(u'\n');
}

void prepare(platform::Box& box) {
  box.addAll(doctors(200, "old"));
  box.put(QStringLiteral("session"), QVariantList{QStringLiteral("old")});
}

void apply(platform::Box& box, const QString& write) {
  if (write == "add") box.add(doctors(1, "added").first());
  if (write == "put")
    box.put(QStringLiteral("session"), QVariantList{QStringLiteral("new"), QString(5000, u'b')});
  if (write == "replaceAll") box.replaceAll(doctors(800, "new"));
  if (write == "remove") box.remove(platform::BoxKey(3));
  if (write == "clear") box.clear();
}
}  // namespace

class TestBoxDiskFaults : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { FaultyDisk::install(); }
  void cleanup() { FaultyDisk::mend(); }
  void failedWriteKeepsTheBoxWhole_data();
  void failedWriteKeepsTheBoxWhole();
  void fullDiskFailsTheOpenClearly();
  void replacementThatIsNotWholeKeepsTheOldBox_data();
  void replacementThatIsNotWholeKeepsTheOldBox();
};

void TestBoxDiskFaults::failedWriteKeepsTheBoxWhole_data() {
  QTest::addColumn<QString>("write");
  QTest::addColumn<int>("kind");
  const QList<QPair<const char*, FaultyDisk::Kind>> kinds{{"disk full", FaultyDisk::Fills},
                                                          {"write error", FaultyDisk::FailsWriting}};
  for (const char* write : {"add", "put", "replaceAll", "remove", "clear"})
    for (const auto& [name, kind] : kinds)
      QTest::addRow("%s, %s", write, name) << QString(write) << int(kind);
}

// Every write of the operation fails in turn, and so do all after it until the disk is
// mended: the write either fails with a BoxError that names the box and the cause, leaving the box
// as it was in memory and on disk, or succeeds whole. Either way the box reopens undamaged and takes
// the next write once the disk is mended.
void TestBoxDiskFaults::failedWriteKeepsTheBoxWhole() {
  QFETCH(QString, write);
  QFETCH(int, kind);
  const auto failure = FaultyDisk::Kind(kind);
  QString oldContent, newContent;
  long operations = 0;
  {
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    platform::Box* box = store->openBox("faulty");
    prepare(*box);
    oldContent = contentOf(*store, *box);
    FaultyDisk::arm(failure, 0);
    apply(*box, write);
    operations = FaultyDisk::operations;
    newContent = contentOf(*store, *box);
  }
  QVERIFY(oldContent != newContent);
  QVERIFY(operations > 0);
  int failed = 0, succeeded = 0;
  for (long at = 1; at <= operations; ++at) {
    QTemporaryDir dir;
    QString claimed;
    {
      auto store = openStore(dir.path());
      platform::Box* box = store->openBox("faulty");
      prepare(*box);
      FaultyDisk::arm(failure, at);
      bool threw = false;
      try {
        apply(*box, write);
      } catch (const platform::BoxError& error) {
        threw = true;
        const QString text = error.text();
        QVERIFY2(
            text.contains("\"faulty\"") && (text.contains("disk is full") || text.contains("disk I/O error")),
            qPrintable(text));
      }
      FaultyDisk::mend();
      claimed = contentOf(*store, *box);
      QVERIFY2(claimed == (threw ? oldContent : newContent),
               qPrintable(QStringLiteral("failing from operation %1 of %2").arg(at).arg(operations)));
      failed += threw;
      succeeded += !threw;
      box->put(QStringLiteral("after"), QStringLiteral("mended"));
    }
    auto store = openStore(dir.path());
    platform::Box* box = store->openBox("faulty");
    QVERIFY(QDir(dir.path()).entryList({"*.damaged-*"}).isEmpty());
    QCOMPARE(box->get(QStringLiteral("after")).toString(), QStringLiteral("mended"));
    box->remove(QStringLiteral("after"));
    QVERIFY2(
        contentOf(*store, *box) == claimed,
        qPrintable(QStringLiteral("reopened after failing from operation %1 of %2").arg(at).arg(operations)));
  }
  qInfo().noquote() << write << ":" << operations << "faults injected," << failed << "failed cleanly,"
                    << succeeded << "completed, 0 corrupt";
}

void TestBoxDiskFaults::fullDiskFailsTheOpenClearly() {
  QTemporaryDir dir;
  auto store = openStore(dir.path());
  FaultyDisk::arm(FaultyDisk::Fills, 1);
  try {
    store->openBox("fresh");
    QFAIL("a box opened on a full disk");
  } catch (const platform::BoxError& error) {
    QVERIFY2(error.text().contains("\"fresh\" cannot be opened"), qPrintable(error.text()));
  }
  FaultyDisk::mend();
  // Not taken for damage: nothing was moved aside, and the box opens once there is room.
  QVERIFY(QDir(dir.path()).entryList({"*.damaged-*"}).isEmpty());
  platform::Box* box = store->openBox("fresh");
  box->add(1);
  QCOMPARE(box->size(), 1);
}

void TestBoxDiskFaults::replacementThatIsNotWholeKeepsTheOldBox_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("oldFile");
  // The new file's pages reach it when its write-ahead log is folded in, at its close on the worker;
  // the old file's when it is closed for the swap.
  QTest::newRow("new file, write error at its close") << int(FaultyDisk::FailsWriting) << false;
  QTest::newRow("new file, disk full at its close") << int(FaultyDisk::Fills) << false;
  QTest::newRow("old file, write error at its close") << int(FaultyDisk::FailsWriting) << true;
}

// A replacement made in the background is swapped in only once the new file is whole on its own;
// otherwise the box keeps its old content, in memory and on disk, the new file goes, and the
// replacement fails with an error that names the box.
void TestBoxDiskFaults::replacementThatIsNotWholeKeepsTheOldBox() {
  QFETCH(int, kind);
  QFETCH(bool, oldFile);
  QTemporaryDir dir;
  QString oldContent;
  {
    auto store = openStore(dir.path());
    platform::Box* box = store->openBox("faulty");
    prepare(*box);
    oldContent = contentOf(*store, *box);
    if (oldFile)
      FaultyDisk::armFor(
          FaultyDisk::Kind(kind), [](const char* path) { return QByteArray(path).endsWith("/faulty.box"); },
          false);
    else
      FaultyDisk::armFor(
          FaultyDisk::Kind(kind),
          [](const char* path) { return QByteArray(path).contains("/faulty.box.next-"); }, true);
    QString failure;
    try {
      testing_support::await(box->replaceAllInBackground([] { return doctors(800, "new"); }));
    } catch (const platform::BoxError& error) {
      failure = error.text();
    }
    FaultyDisk::mend();
    QVERIFY2(failure.contains("\"faulty\": replace failed"), qPrintable(failure));
    QCOMPARE(contentOf(*store, *box), oldContent);
    QCOMPARE(QDir(dir.path()).entryList({"*.next-*"}, QDir::Files), QStringList());
    box->put(QStringLiteral("after"), QStringLiteral("mended"));
  }
  auto store = openStore(dir.path());
  platform::Box* box = store->openBox("faulty");
  QCOMPARE(QDir(dir.path()).entryList({"*.damaged-*"}), QStringList());
  QCOMPARE(box->get(QStringLiteral("after")).toString(), QStringLiteral("mended"));
  box->remove(QStringLiteral("after"));
  QCOMPARE(contentOf(*store, *box), oldContent);
}

QTEST_GUILESS_MAIN(TestBoxDiskFaults)
#include "tst_box_disk_faults.moc"
