/*
 * Exercises the box store from the bytes of single records up to whole files on disk. The byte
 * tests run values through a writer and a reader with the store's adapters and compare them with
 * bytes spelled out by hand, so a change of the stored format shows at once. The file tests fill a
 * box, destroy the store and open the same folder again, which stands for a restart. Others damage
 * a file, deny its renaming or loosen its permissions between two opens. The tests share one
 * temporary directory, so each works in a subfolder of its own.
 */
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"
#include "model/class/notifications_model.h"

#include "platform/boxstore/box_store.h"
#include "platform/boxstore/ordered_map.h"
#include "platform/boxstore/sqlite_db.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

using namespace platform;

namespace {
// Spaces are allowed so that the expected bytes can be grouped by field.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// A value as the store writes an optional text: kind byte 4, UTF-8 length (u32 LE), bytes.
QByteArray text(const QByteArray& utf8) {
  QByteArray out(1, '\x04');
  // The length counts UTF-8 bytes, not characters, so an Arabic text has a larger length than it
  // has letters. A text of 19 bytes gets the length 13 00 00 00.
  const quint32 n = quint32(utf8.size());
  out.append(char(n & 0xff))
      .append(char((n >> 8) & 0xff))
      .append(char((n >> 16) & 0xff))
      .append(char(n >> 24));
  return out + utf8;
}

// Each call builds new adapters and hands them over, so two stores on one folder share nothing but
// the files. The ids 0, 1 and 2 that the byte tests rely on belong to these three adapters.
std::unique_ptr<BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

// Fills all seven fields, two of them with Arabic, so a length taken in characters instead of
// bytes would be noticed.
DrnameForTest sampleDoctor() {
  DrnameForTest d;
  d.surveyId = "12";
  d.surveyName = QString::fromUtf8("د. أحمد");
  d.surveyRegion = "East";
  d.surveyPharmacy = "Nile";
  d.surveyClass = "A+";
  d.surveySpeciality = "GP";
  d.surveyZone = QString::fromUtf8("القاهرة");
  return d;
}

// Lends the store's adapters to a writer without touching a box or a file. The writer keeps a
// pointer to them, so the store has to outlive the call.
QByteArray encode(const BoxStore& store, const QVariant& value) {
  BoxWriter writer(&store.adapters());
  writer.write(value);
  return writer.take();
}

// Reads one value from the front of the bytes and does not check whether some are left over.
QVariant decode(const BoxStore& store, const QByteArray& bytes) {
  BoxReader reader(bytes, &store.adapters());
  return reader.read();
}
}  // namespace

class TestBoxStore : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
  // each row it added.
  void recordBytes_data();
  void recordBytes();
  void tolerantDoctorReads_data();
  void tolerantDoctorReads();
  void noteNeedsAllFields();
  void truncatedRecord();
  void unknownTypeId();
  void duplicateAdapters();
  void adapterEquality();
  void toJsonKeepsIndexOrder();
  void rowReading();
  void untypedValuesRoundTrip();
  void keysAndOrder();
  void persistsAcrossReopen();
  void replaceAll();
  void failedWriteChangesNothing();
  void damagedFileMovedAside();
  void unknownTypeMovedAside();
  void unmovableDamagedFileIsKept();
  void nestingLimit_data();
  void nestingLimit();
  void deeplyNestedBoxMovedAside();
  void largestIntegerKey();
  void orderedMapsKeepTheirOrder();
  void notificationsStoredInTableOrder();
  void badNames();
  void ownerOnlyFiles();
  void existingFilesMadeOwnerOnly();
  void foldersOwnerOnlyUnderAnyUmask();
};

void TestBoxStore::recordBytes_data() {
  QTest::addColumn<QVariant>("record");
  QTest::addColumn<QByteArray>("bytes");

  const DrnameForTest doctor = sampleDoctor();
  // A record starts with 32 plus its type id, here 0x20 for id 0, followed by the number of
  // fields. Each field is then an index byte and a value.
  QByteArray doctorBytes = hex("20 07");
  const QList<std::optional<QString>> fields = {
      doctor.surveyId,    doctor.surveyName,       doctor.surveyRegion, doctor.surveyPharmacy,
      doctor.surveyClass, doctor.surveySpeciality, doctor.surveyZone};
  // The index goes out as one byte before its text, so the list above must stay in index order: 00
  // for surveyId up to 06 for surveyZone.
  for (int i = 0; i < 7; ++i) doctorBytes += char(i) + text(fields[i]->toUtf8());
  QTest::newRow("type 0, DrnameForTest, Arabic texts") << QVariant::fromValue(doctor) << doctorBytes;

  // An absent field is still written, as its index followed by the kind byte 0. The count
  // therefore stays 7, and 02 00 reads as field 2 without a value.
  DrnameForTest sparse;
  sparse.surveyName = "Nour";
  QTest::newRow("type 0, absent fields are kind 0")
      << QVariant::fromValue(sparse)
      << (hex("20 07 00 00 01") + text("Nour") + hex("02 00 03 00 04 00 05 00 06 00"));

  // The note of the worked example: ab / c / 2025-01-02 03:04:05.
  const NotesModel note{"ab", "c", "2025-01-02 03:04:05"};
  // Reads as 0x21 for id 1, three fields, then index 00, kind 04, length 2 and the bytes of "ab".
  // The last length, 13 in hex, is the 19 characters of the date text.
  QTest::newRow("type 1, NotesModel") << QVariant::fromValue(note)
                                      << (hex("21 03 00 04 02000000 6162 01 04 01000000 63 02 04 13000000") +
                                          QByteArray("2025-01-02 03:04:05"));

  DrNameForMSL msl;
  msl.surveyId = "7";
  msl.surveyZone = "Giza";
  QTest::newRow("type 2, DrNameForMSL is marked 34")
      << QVariant::fromValue(msl)
      << (hex("22 07 00") + text("7") + hex("01 00 02 00 03 00 04 00 05 00 06") + text("Giza"));
}

void TestBoxStore::recordBytes() {
  QFETCH(QVariant, record);
  QFETCH(QByteArray, bytes);
  auto store = makeStore(m_dir.filePath("bytes"));
  // Compared as spaced hex, so a failure shows which byte differs.
  QCOMPARE(encode(*store, record).toHex(' '), bytes.toHex(' '));
  const QVariant back = decode(*store, bytes);
  // The type has to match before the comparison below means anything: value() gives a default
  // object for another type, and two defaults are equal.
  QCOMPARE(back.typeId(), record.typeId());
  QVERIFY(back == record || (back.value<DrnameForTest>() == record.value<DrnameForTest>() &&
                             back.value<NotesModel>() == record.value<NotesModel>() &&
                             back.value<DrNameForMSL>() == record.value<DrNameForMSL>()));
}

void TestBoxStore::tolerantDoctorReads_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("expected");  // id, name, region, pharmacy, class, speciality, zone; "-" none

  QTest::newRow("count 0: all none") << hex("20 00") << QStringList(7, "-");
  // Fields are found by the index in front of them, not by position: name comes first here and id
  // second.
  QTest::newRow("pairs 1 then 0") << (hex("20 02 01") + text("Sara") + hex("00") + text("5"))
                                  << QStringList{"5", "Sara", "-", "-", "-", "-", "-"};
  // To step over the unknown field the reader must work out how long it is. After index 09 comes a
  // list (0A) of two items, kind 01 with eight bytes and kind 03 with one, and the next byte 01 is
  // the index of the name again.
  QTest::newRow("index 9 is skipped, whatever its kind")
      << (hex("20 02 09 0A 02000000 01 0500000000000000 03 00") + hex("01") + text("Ali"))
      << QStringList{"-", "Ali", "-", "-", "-", "-", "-"};
  QTest::newRow("a later pair replaces an earlier one")
      << (hex("20 02 01") + text("Old") + hex("01") + text("New"))
      << QStringList{"-", "New", "-", "-", "-", "-", "-"};
}

void TestBoxStore::tolerantDoctorReads() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, expected);
  auto store = makeStore(m_dir.filePath("tolerant"));
  const auto d = decode(*store, bytes).value<DrnameForTest>();
  const QList<std::optional<QString>> got = {d.surveyId,       d.surveyName,  d.surveyRegion,
                                             d.surveyPharmacy, d.surveyClass, d.surveySpeciality,
                                             d.surveyZone};
  QStringList shown;
  // An absent field becomes "-", so it stays distinct from an empty text in the compared lists.
  for (const auto& f : got) shown << (f ? *f : QStringLiteral("-"));
  QCOMPARE(shown, expected);
}

void TestBoxStore::noteNeedsAllFields() {
  auto store = makeStore(m_dir.filePath("notes"));
  // The first record carries two of the three fields, the second has all three but a null date. A
  // note has no absent fields, unlike a doctor record, so both are refused.
  QVERIFY_THROWS_EXCEPTION(BoxReadError, decode(*store, hex("21 02 00") + text("t") + hex("01") + text("c")));
  QVERIFY_THROWS_EXCEPTION(
      BoxReadError, decode(*store, hex("21 03 00") + text("t") + hex("01") + text("c") + hex("02 00")));
  // A doctor field of another kind is refused too.
  QVERIFY_THROWS_EXCEPTION(BoxReadError, decode(*store, hex("20 01 01 03 01")));
}

void TestBoxStore::truncatedRecord() {
  auto store = makeStore(m_dir.filePath("truncated"));
  try {
    // The text claims five bytes and two follow, so the read has to stop inside the first of the
    // seven fields.
    decode(*store, hex("20 07 00 04 05000000 6162"));
    QFAIL("a truncated record was read");
  } catch (const BoxReadError& error) {
    QCOMPARE(error.text(), QStringLiteral("Not enough bytes available."));
  }
}

void TestBoxStore::unknownTypeId() {
  auto store = makeStore(m_dir.filePath("unknown"));
  // 0x29 is 32 plus 9, and no adapter in this store has the id 9. The error type differs from the
  // one for damaged bytes.
  QVERIFY_THROWS_EXCEPTION(BoxUnknownTypeError, decode(*store, hex("29 00")));
  // A value of a type without an adapter cannot be written either.
  QVERIFY_THROWS_EXCEPTION(BoxError, encode(*store, QVariant::fromValue(QPoint(1, 2))));
}

void TestBoxStore::duplicateAdapters() {
  auto store = makeStore(m_dir.filePath("dupes"));
  QVERIFY_THROWS_EXCEPTION(BoxError, store->registerAdapter(std::make_unique<DrnameForTestAdapter>()));
  // Another class under a taken id is refused as well, and the first adapter stays in force.
  class Impostor : public RecordAdapter<QPoint> {
   public:
    // Id 1 is already held by the notes adapter. QPoint itself has no adapter, so the clash lies
    // in the id alone.
    int typeId() const override { return 1; }
    void writeRecord(BoxWriter&, const QPoint&) const override {}
    QPoint readRecord(BoxReader&) const override { return {}; }
  };
  QVERIFY_THROWS_EXCEPTION(BoxError, store->registerAdapter(std::make_unique<Impostor>()));
  // Checks that the refused registration left the table alone: id 1 still leads to the note type.
  QCOMPARE(store->adapters().byTypeId(1)->metaType(), QMetaType::fromType<NotesModel>());
}

void TestBoxStore::adapterEquality() {
  // Two separate adapters of one class count as equal and hash like their type id, 0 here and 2
  // for the last one below. Equality and hash have to agree for adapters to work as keys of a
  // hash.
  const DrnameForTestAdapter a, b;
  const NotesModelAdapter notes;
  QVERIFY(a == b);
  QCOMPARE(qHash(a), qHash(b));
  QCOMPARE(qHash(a), qHash(0));
  QVERIFY(!(a == static_cast<const TypeAdapter&>(notes)));
  QCOMPARE(qHash(DrNameForMSLAdapter()), qHash(2));
}

void TestBoxStore::toJsonKeepsIndexOrder() {
  // A default object has no field set, yet its JSON lists all seven keys with null, in the order
  // of the field indexes.
  const OrderedFields json = DrnameForTest().toJson();
  QStringList keys;
  for (const auto& [key, value] : json) {
    keys << key;
    QVERIFY(value.isNull());
  }
  QCOMPARE(keys, (QStringList{"survey_id", "survey_name", "survey_region", "survey_pharmacy", "survey_class",
                              "survey_speciality", "survey_zone"}));
}

void TestBoxStore::rowReading() {
  DrnameForTest d;
  // The id arrives as the number 12 and is kept as the text "12". That leniency does not reach the
  // name: a number there throws. A null zone ends up as an absent field.
  d.readRow(
      QJsonDocument::fromJson(R"({"survey_id": 12, "survey_name": "Nour", "survey_zone": null})").object());
  QCOMPARE(d.surveyId, std::optional<QString>("12"));
  QCOMPARE(d.surveyName, std::optional<QString>("Nour"));
  QVERIFY(!d.surveyZone);
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                           d.readRow(QJsonDocument::fromJson(R"({"survey_name": 5})").object()));
}

void TestBoxStore::untypedValuesRoundTrip() {
  auto store = makeStore(m_dir.filePath("untyped"));
  Box* box = store->openBox("notifications");
  const QVariantMap row{
      {"id", 17.0}, {"title", QString::fromUtf8("تنبيه")}, {"read", false}, {"data", QVariant()}};
  // Mixes a map, a text, a negative integer, a fraction and a list inside the list, so nested
  // values and several kinds are covered by one entry.
  const QVariantList list{row, "plain", qlonglong(-5), 2.5, QStringList{"a", "b"}};
  box->put("list", list);
  box->put("count", 3);
  // The length is given explicitly because the data begins with a zero byte, at which a plain C
  // string would end.
  box->put("bytes", QByteArray("\x00\x01", 2));
  box->put("empty", QString(""));
  // Destroying the store first makes the values below come from the file and not from the memory
  // of the same store.
  store.reset();

  auto reopened = makeStore(m_dir.filePath("untyped"));
  Box* again = reopened->openBox("notifications");
  const QVariantList back = again->get("list").toList();
  QCOMPARE(back.size(), 5);
  QCOMPARE(back[0].toMap(), row);
  QCOMPARE(back[1], QVariant("plain"));
  QCOMPARE(back[2], QVariant(qlonglong(-5)));
  QCOMPARE(back[3], QVariant(2.5));
  QCOMPARE(back[4].toStringList(), (QStringList{"a", "b"}));
  // The int 3 comes back as a 64-bit integer, the one integer type these reads return.
  QCOMPARE(again->get("count"), QVariant(qlonglong(3)));
  QCOMPARE(again->get("bytes").toByteArray(), QByteArray("\x00\x01", 2));
  // Checks the type, since an empty text must not turn into an absent value. A missing key, by
  // contrast, gives an invalid QVariant.
  QCOMPARE(again->get("empty").typeId(), QMetaType::QString);
  QVERIFY(!again->get("missing").isValid());
}

void TestBoxStore::keysAndOrder() {
  auto store = makeStore(m_dir.filePath("order"));
  Box* box = store->openBox("planBox");
  box->put("zeta", "z");
  QCOMPARE(box->add("first"), 0);
  QCOMPARE(box->add("second"), 1);
  box->put("alpha", "a");
  // Putting an integer key by hand moves the automatic numbering as well: the next add takes the
  // largest integer key plus one, here 11.
  box->put(10, "ten");
  QCOMPARE(box->add("after ten"), 11);
  // Integer keys come first in ascending order, then text keys in sorted order, whatever the order
  // of insertion. The keys here are 0, 1, 10, 11, "alpha", "zeta".
  QCOMPARE(box->values(), (QVariantList{"first", "second", "ten", "after ten", "a", "z"}));
  box->remove(1);
  box->remove("zeta");
  // Removing a key the box does not hold is no error and changes nothing.
  box->remove("not there");
  QCOMPARE(box->values(), (QVariantList{"first", "ten", "after ten", "a"}));
  box->put(0, "replaced");
  QCOMPARE(box->get(0), QVariant("replaced"));
  box->clear();
  QVERIFY(box->isEmpty());
  // The values as the memory view held them are what a restart reads.
  box->put("n", 7);
  // The int put in reads as LongLong at once, without a reopen, so callers see the same type
  // before and after a restart.
  QCOMPARE(box->get("n").typeId(), QMetaType::LongLong);
}

void TestBoxStore::persistsAcrossReopen() {
  const QString folder = m_dir.filePath("reopen");
  {
    auto store = makeStore(folder);
    Box* box = store->openBox("MyBox");
    box->add(QVariant::fromValue(sampleDoctor()));
    // The second doctor has no field set, to check that an all-absent record survives the file
    // too.
    box->add(QVariant::fromValue(DrnameForTest()));
    store->openBox("notesbox")->add(QVariant::fromValue(NotesModel{"t", "c", "2025-01-02 03:04:05"}));
  }
  auto store = makeStore(folder);
  const QList<DrnameForTest> doctors = store->openBox("MyBox")->valuesAs<DrnameForTest>();
  QCOMPARE(doctors.size(), 2);
  QVERIFY(doctors[0] == sampleDoctor());
  QVERIFY(doctors[1] == DrnameForTest());
  QCOMPARE(store->openBox("notesbox")->values().first().value<NotesModel>().date,
           QStringLiteral("2025-01-02 03:04:05"));
  // The keys 0 and 1 were read from the file, so numbering continues at 2 and does not overwrite
  // an older record.
  QCOMPARE(store->openBox("MyBox")->add(QVariant::fromValue(DrnameForTest())),
           2);  // keys go on from the largest
}

void TestBoxStore::replaceAll() {
  auto store = makeStore(m_dir.filePath("replace"));
  Box* box = store->openBox("item");
  box->addAll({"a", "b", "c"});
  // Created after addAll, so it counts the signals of the replacement alone.
  QSignalSpy changed(box, &Box::changed);
  box->replaceAll({"x", "y"});
  // Emptying and refilling are announced once, so a listener has no signal for a half-filled box.
  QCOMPARE(changed.count(), 1);
  QCOMPARE(box->values(), (QVariantList{"x", "y"}));
  box->replaceAll({});
  QVERIFY(box->isEmpty());
}

void TestBoxStore::failedWriteChangesNothing() {
  auto store = makeStore(m_dir.filePath("failed"));
  Box* box = store->openBox("item");
  box->addAll({"a", "b"});
  // One value the store cannot write fails the whole replacement before anything changes.
  QVERIFY_THROWS_EXCEPTION(BoxError, box->replaceAll({"x", QVariant::fromValue(QPoint())}));
  QCOMPARE(box->values(), (QVariantList{"a", "b"}));
  store.reset();
  // The memory view was checked above; a new store shows that the file kept the old values as
  // well.
  QCOMPARE(makeStore(m_dir.filePath("failed"))->openBox("item")->values(), (QVariantList{"a", "b"}));
}

void TestBoxStore::damagedFileMovedAside() {
  const QString folder = m_dir.filePath("damaged");
  { makeStore(folder)->openBox("item")->add("kept"); }
  const QString path = makeStore(folder)->filePath("item");
  // SQLite can replay a leftover write-ahead log into the main file, so the side files go before
  // the damage is done.
  QFile::remove(path + "-wal");
  QFile::remove(path + "-shm");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is not a database, just damaged bytes of some length........................");
  }
  auto store = makeStore(folder);
  Box* box = store->openBox("item");
  QVERIFY(box->isEmpty());
  box->add("fresh");
  const QStringList aside = QDir(folder).entryList({"item.box.damaged-*"});
  QCOMPARE(aside.size(), 1);
  QFile kept(QDir(folder).filePath(aside.first()));
  QVERIFY(kept.open(QIODevice::ReadOnly));
  // The moved file must hold the damaged bytes unchanged, so that something may still be recovered
  // from it.
  QVERIFY(kept.readAll().startsWith("this is not a database"));

  // A record whose bytes are damaged counts as a damaged box as well.
  {
    Box* other = store->openBox("task");
    other->put("raw", QByteArray("x"));
  }
  store.reset();
  {
    SqliteDatabase db(QDir(folder).filePath("task.box"));
    // The database itself stays valid here and the record is broken: 04 announces a text, but only
    // one of its four length bytes follows. The statement and database are closed at the end of
    // the block, before the store opens the file.
    SqliteStatement s = db.prepare("UPDATE entries SET value = x'0405'");
    s.step();
  }
  QVERIFY(makeStore(folder)->openBox("task")->isEmpty());
  QCOMPARE(QDir(folder).entryList({"task.box.damaged-*"}).size(), 1);
}

void TestBoxStore::unknownTypeMovedAside() {
  // A record of a type no adapter has would stop every start: the box is treated as damaged.
  const QString folder = m_dir.filePath("unknownfile");
  { makeStore(folder)->openBox("MyBox")->add(QVariant::fromValue(sampleDoctor())); }
  BoxStore bare(folder);  // no adapters registered
  QVERIFY(bare.openBox("MyBox")->isEmpty());
  const QStringList aside = QDir(folder).entryList({"MyBox.box.damaged-*"});
  // Names ending in a digit are counted, which leaves out SQLite side files such as -wal or -shm
  // under the same prefix.
  QCOMPARE(aside.filter(QRegularExpression("[0-9]$")).size(), 1);
  // Nothing of it is lost: the file moved aside still holds the record.
  auto reader = std::make_unique<SqliteDatabase>(
      QDir(folder).filePath(aside.filter(QRegularExpression("[0-9]$")).first()));
  SqliteStatement count = reader->prepare("SELECT COUNT(*) FROM entries");
  QVERIFY(count.step());
  QCOMPARE(count.columnInt(0), 1);
}

void TestBoxStore::unmovableDamagedFileIsKept() {
  const QString folder = m_dir.filePath("unmovable");
  const QByteArray damaged =
      "this is not a database, just damaged bytes of some length........................";
  QVERIFY(QDir().mkpath(folder));
  const QString path = QDir(folder).filePath("item.box");
  {
    // The damaged file is written before any store exists for this folder, which is why the folder
    // was made by hand above.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
  }
  {
    auto store = makeStore(folder);
    // Set before openBox, because that is where the store tries to move the damaged file.
    // Returning false stands for a rename the system refuses.
    store->renameFile = [](const QString&, const QString&) { return false; };
    Box* box = store->openBox("item");
    QVERIFY(box->isEmpty());
    box->add("for this run only");
    // The box still works for this run although its file can be neither read nor moved. Its
    // content is not saved anywhere the next start looks.
    QCOMPARE(box->values(), QVariantList{"for this run only"});
  }
  // The user's file is where it was, byte for byte, and nothing was written into it.
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), damaged);
  QVERIFY(QDir(folder).entryList({"item.box.damaged-*"}).isEmpty());
  // A later start that can move it does so.
  QVERIFY(makeStore(folder)->openBox("item")->isEmpty());
  // This store has its own renameFile, so the move that was refused before succeeds now.
  QCOMPARE(QDir(folder).entryList({"item.box.damaged-*"}).size(), 1);
}

namespace {
// `depth` lists inside one another, the innermost holding one text.
QByteArray nestedLists(int depth) {
  QByteArray bytes;
  // Each level takes five bytes, kind 0a and the count 1, so 50000 levels make 250000 bytes before
  // the nine bytes of the text.
  for (int i = 0; i < depth; ++i) bytes.append(hex("0a 01000000"));
  return bytes + text("deep");
}
}  // namespace

void TestBoxStore::nestingLimit_data() {
  QTest::addColumn<int>("depth");
  QTest::addColumn<bool>("readable");
  // The pair of rows pins the limit exactly: kMaxNesting levels must be readable and one more must
  // not.
  QTest::newRow("at the limit") << kMaxNesting << true;
  QTest::newRow("one past it") << kMaxNesting + 1 << false;
  QTest::newRow("fifty thousand") << 50000 << false;
}

void TestBoxStore::nestingLimit() {
  QFETCH(int, depth);
  QFETCH(bool, readable);
  const QByteArray bytes = nestedLists(depth);
  // Lists and texts need no adapters, so none are passed. Reading and skipping move through the
  // bytes separately, hence two readers.
  BoxReader reader(bytes);
  BoxReader skipper(bytes);
  if (readable) {
    QVariant value = reader.read();
    // Unwraps one list per level. A list that came back empty would give an invalid value here and
    // fail the comparison.
    for (int i = 0; i < depth; ++i) value = value.toList().value(0);
    QCOMPARE(value, QVariant("deep"));
    skipper.skip();
    QVERIFY(skipper.atEnd());
  } else {
    QVERIFY_THROWS_EXCEPTION(BoxReadError, reader.read());
    // Skipping has to obey the same limit as reading, since unknown fields of a record are skipped
    // and may be nested as well.
    QVERIFY_THROWS_EXCEPTION(BoxReadError, skipper.skip());
  }
  // The store never writes a value it could not read back.
  if (depth > 1000) return;
  QVariant value("deep");
  // Builds the same one-item lists from the inside out, so the written bytes can be compared with
  // those of nestedLists.
  for (int i = 0; i < depth; ++i) value = QVariantList{value};
  BoxWriter writer;
  if (readable) {
    writer.write(value);
    QCOMPARE(writer.bytes(), bytes);
  } else {
    QVERIFY_THROWS_EXCEPTION(BoxError, writer.write(value));
  }
}

void TestBoxStore::deeplyNestedBoxMovedAside() {
  // About 250 KB of nested lists used to overflow the stack of the check at open.
  const QString folder = m_dir.filePath("nested");
  { makeStore(folder)->openBox("notifications")->put("notifications", QVariantList{}); }
  {
    SqliteDatabase db(QDir(folder).filePath("notifications.box"));
    SqliteStatement update = db.prepare("UPDATE entries SET value = ?");
    // SQLite numbers parameters from 1. The key column is left alone, so the entry is found as
    // usual and fails by its value.
    update.bindBlob(1, nestedLists(50000));
    update.step();
  }
  auto store = makeStore(folder);
  QVERIFY(store->openBox("notifications")->isEmpty());
  QCOMPARE(
      QDir(folder).entryList({"notifications.box.damaged-*"}).filter(QRegularExpression("[0-9]$")).size(), 1);
}

void TestBoxStore::largestIntegerKey() {
  constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
  const QString folder = m_dir.filePath("largest");
  {
    auto store = makeStore(folder);
    Box* box = store->openBox("task");
    // The next key would be the largest qint64 plus one, which does not exist, so the add has to
    // be refused rather than wrap round.
    box->put(kLargest, "last");
    // No key follows the largest one: the add fails and changes nothing.
    QVERIFY_THROWS_EXCEPTION(BoxError, box->add("next"));
    QCOMPARE(box->keys(), QList<BoxKey>{kLargest});
  }
  // The same when the key was read from the file.
  auto store = makeStore(folder);
  Box* box = store->openBox("task");
  QVERIFY_THROWS_EXCEPTION(BoxError, box->addAll({"a", "b"}));
  QCOMPARE(box->size(), 1);
  // A replacement empties the box in the same step, so its keys start again.
  box->replaceAll({"a", "b"});
  // Numbering starts at 0 again because the largest key went with the old entries; the add below
  // then gets 2.
  QCOMPARE(box->keys(), (QList<BoxKey>{0, 1}));
  QCOMPARE(box->add("c"), 2);
}

void TestBoxStore::orderedMapsKeepTheirOrder() {
  auto store = makeStore(m_dir.filePath("ordered"));
  // Zone stands before region, against alphabetical order, so a map sorted on the way out would
  // give other bytes.
  platform::OrderedMap pharmacy{{"id", "4"}, {"name", "Nile"}, {"zone", "Basra"}, {"region", "Centre"}};
  const QByteArray bytes = encode(*store, QVariant::fromValue(pharmacy));
  // 0b marks a map and is followed by the count 4, then keys and values in turn.
  QCOMPARE(bytes, hex("0b 04000000") + text("id") + text("4") + text("name") + text("Nile") + text("zone") +
                      text("Basra") + text("region") + text("Centre"));
  // It reads back as any map, and so do maps stored in sorted order by earlier builds.
  const QVariantMap expected{{"id", "4"}, {"name", "Nile"}, {"zone", "Basra"}, {"region", "Centre"}};
  QCOMPARE(decode(*store, bytes), QVariant(expected));
  QCOMPARE(decode(*store, encode(*store, expected)), QVariant(expected));
  // The memory view is what a restart reads.
  Box* box = store->openBox("pharmacyName");
  box->put("pharmacyName", QVariantList{QVariant::fromValue(pharmacy)});
  // Put in as an OrderedMap, the entry is already a plain QVariantMap in memory, without waiting
  // for a reopen.
  QCOMPARE(box->get("pharmacyName"), QVariant(QVariantList{expected}));
}

void TestBoxStore::badNames() {
  auto store = makeStore(m_dir.filePath("names"));
  for (const char* name : {"", "../escape", "a/b", ".hidden"})
    QVERIFY_THROWS_EXCEPTION(BoxError, store->openBox(name));
  // From the folder "names", the name "../escape" would have landed here, one level up.
  QVERIFY(!QFile::exists(m_dir.filePath("escape.box")));
}

void TestBoxStore::ownerOnlyFiles() {
  auto store = makeStore(m_dir.filePath("modes"));
  store->openBox("item")->add("x");
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(store->filePath("item")).constData(), &info), 0);
  // The mask drops the file type bits that st_mode also carries and leaves the permissions: read
  // and write for the owner, nothing for others.
  QCOMPARE(info.st_mode & 0777, 0600u);
}

void TestBoxStore::notificationsStoredInTableOrder() {
  NotificationsModel model;
  model.notificationId = 7;
  model.notificationTimestamp = "2026-12-01 09:05:00";
  model.notificationTitle = "New Request";
  model.isRead = true;
  const QStringList order{"notification_id",   "notification_timestamp", "notification_title",
                          "notification_body", "notification_topic",     "notification_content",
                          "notification_type", "notification_page",      "isRead"};
  auto store = makeStore(m_dir.filePath("notifications"));
  const QByteArray bytes = encode(*store, QVariant::fromValue(model.toJson()));
  // Starts below any position, so the first key may be found anywhere, while a missing key gives
  // -1 and fails the check in the loop.
  qsizetype at = -1;
  for (const QString& key : order) {
    // Searching for kind, length and text together keeps a key from matching inside a longer one.
    const qsizetype next = bytes.indexOf(text(key.toUtf8()));
    QVERIFY2(next > at, qPrintable(key));
    at = next;
  }
  // Read back, in this order or in the sorted one of earlier builds, it is the same record.
  const QVariantMap sorted = decode(*store, bytes).toMap();
  QCOMPARE(decode(*store, encode(*store, sorted)), QVariant(sorted));
  const NotificationsModel read = NotificationsModel::fromJson(QJsonObject::fromVariantMap(sorted));
  QCOMPARE(read.notificationId, 7);
  QCOMPARE(read.notificationTitle, QStringLiteral("New Request"));
  QVERIFY(read.isRead);
}

void TestBoxStore::existingFilesMadeOwnerOnly() {
  const QString folder = m_dir.filePath("modes-existing");
  { makeStore(folder)->openBox("item")->add("x"); }
  const QByteArray path = QFile::encodeName(QDir(folder).filePath("item.box"));
  // Imitates a box file left readable by others. Opening it must narrow the rights again, even
  // when nothing is written.
  QCOMPARE(::chmod(path.constData(), 0644), 0);
  makeStore(folder)->openBox("item");
  struct stat info {};
  QCOMPARE(::stat(path.constData(), &info), 0);
  QCOMPARE(info.st_mode & 0777, 0600u);
}

void TestBoxStore::foldersOwnerOnlyUnderAnyUmask() {
  // Under umask 000 a folder would be world-writable, and another user could plant a box in it.
  const mode_t previous = ::umask(0);
  const QString folder = m_dir.filePath("umask/data/Velmora");
  makeStore(folder)->openBox("item")->add("x");
  ::umask(previous);
  // The folders on the way are checked too, not just the last one: whoever can write to a parent
  // can exchange what lies below it.
  for (const QString& made : {m_dir.filePath("umask"), m_dir.filePath("umask/data"), folder}) {
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(made).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
  }
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(QDir(folder).filePath("item.box")).constData(), &info), 0);
  QCOMPARE(info.st_mode & 0777, 0600u);
}

QTEST_GUILESS_MAIN(TestBoxStore)
#include "tst_box_store.moc"
