// The doctor database's records, the fields its requests send in order, and the doctor cache's
// records that know their box, patched in place.
#include "control/survey/doctor_cache_patch.h"
#include "control/survey/survey_requests.h"
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"
#include "model/class/region_model.h"
#include "model/class/survey_model.h"

#include "platform/boxstore/box_error.h"
#include "platform/boxstore/box_object.h"
#include "platform/boxstore/box_store.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace platform;

namespace {
// Malformed text gives an empty object instead of an error, so a typo in a row would be tested as
// a row with no fields.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Builds a store that holds nothing in memory yet, with the adapters registered before a box is
// opened so that records already on disk can be decoded. Calling it twice on one folder is how the
// tests below prove that something was written.
std::unique_ptr<BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

// Name, class, speciality, pharmacy, region and zone all differ from those in form(), so a field
// that the patch misses shows up as its old value.
DrnameForTest cached(const char* id, const char* name) {
  DrnameForTest doctor;
  doctor.surveyId = QString::fromUtf8(id);
  doctor.surveyName = QString::fromUtf8(name);
  doctor.surveyRegion = QStringLiteral("العشار");
  doctor.surveyPharmacy = QStringLiteral("صيدلية الشفاء");
  doctor.surveyClass = QStringLiteral("A");
  doctor.surveySpeciality = QStringLiteral("Cardiology");
  doctor.surveyZone = QStringLiteral("البصرة");
  return doctor;
}

// The values are matched by position, so they must follow the member order of DoctorForm. The last
// one is a null string, yet the "add" row still expects ten field names: an empty entry is sent,
// not dropped.
survey_requests::DoctorForm form() {
  return {QStringLiteral("د. زينب كاظم"), QStringLiteral("A+"),
          QStringLiteral("Pediatrics"),   QStringLiteral("صيدلية الرازي & أولاده"),
          QStringLiteral("الجزائر"),      QStringLiteral("ميسان"),
          QStringLiteral("Morning"),      QStringLiteral("الجمعة, السبت"),
          QStringLiteral("Loyal"),        QString()};
}

// Keeps the order and any repeats of the fields, so comparing two lists also checks the order in
// which they are sent.
QStringList names(const ApiRequest& request) {
  QStringList list;
  for (const auto& [name, value] : request.fields) list << name;
  return list;
}
}  // namespace

// The tests share m_dir, but each one that opens a store uses its own subfolder ("place", "patch",
// "uncached"), so no test finds the records of another.
class TestSurveyModel : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

 private slots:
  void surveyRows_data();
  void surveyRows();
  void emptyRowIsAllAbsent();
  void regionRows_data();
  void regionRows();
  void requestFields_data();
  void requestFields();
  void recordsKnowTheirPlace();
  void recordMadeInCodeIsInNoBox();
  void patchKeepsKeyAndPosition();
  void patchOfUncachedDoctor();
};

void TestSurveyModel::surveyRows_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::addColumn<bool>("decodes");
  QTest::newRow("integer id") << QByteArray(R"({"survey_id":12})") << true;
  QTest::newRow("id as text") << QByteArray(R"({"survey_id":"12"})") << false;
  // JSON has a single number type, so 12 and 12.5 differ only in value: the id must be a whole
  // number, not merely a number.
  QTest::newRow("fractional id") << QByteArray(R"({"survey_id":12.5})") << false;
  QTest::newRow("no creation") << QByteArray(R"({"survey_name":"x"})") << true;
  // A null counts as an absent field, whereas a value of the wrong type rejects the whole row.
  QTest::newRow("null creation") << QByteArray(R"({"survey_creation":null})") << true;
  QTest::newRow("creation, ISO") << QByteArray(R"({"survey_creation":"2026-11-02T09:30:00"})") << true;
  QTest::newRow("creation, as the database writes it")
      << QByteArray(R"({"survey_creation":"2026-11-02 09:30:00"})") << true;
  QTest::newRow("creation unparsable") << QByteArray(R"({"survey_creation":"yesterday"})") << false;
  QTest::newRow("creation a number") << QByteArray(R"({"survey_creation":5})") << false;
  QTest::newRow("class a number") << QByteArray(R"({"survey_class":1})") << false;
  QTest::newRow("notes a list") << QByteArray(R"({"survey_notes":[]})") << false;
  QTest::newRow("null name") << QByteArray(R"({"survey_name":null})") << true;
}

void TestSurveyModel::surveyRows() {
  QFETCH(QByteArray, row);
  QFETCH(bool, decodes);
  // Only std::invalid_argument counts as a refused row. Another kind of exception is not caught
  // here and cannot pass for the expected refusal.
  bool decoded = true;
  try {
    SurveyModel::fromJson(json(row.constData()));
  } catch (const std::invalid_argument&) {
    decoded = false;
  }
  QCOMPARE(decoded, decodes);
}

void TestSurveyModel::emptyRowIsAllAbsent() {
  QCOMPARE(SurveyModel::fromJson({}), SurveyModel());
  // An absent id is written out as the text "null", not as an empty string.
  QCOMPARE(SurveyModel::fromJson({}).idText(), QStringLiteral("null"));
  const SurveyModel doctor = SurveyModel::fromJson(
      json(R"({"survey_id":12,"survey_name":"د. حسن علي","survey_class":"A+","survey_notes":"No Notes"})"));
  QCOMPARE(doctor.idText(), QStringLiteral("12"));
  QCOMPARE(doctor.surveyName, std::optional<QString>(QStringLiteral("د. حسن علي")));
  QCOMPARE(doctor.surveyClass, std::optional<QString>(QStringLiteral("A+")));
  QVERIFY(!doctor.surveyZone);
}

void TestSurveyModel::regionRows_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::addColumn<bool>("decodes");
  QTest::addColumn<QString>("region");
  QTest::newRow("text") << QByteArray(R"({"survey_region":"العشار"})") << true << QStringLiteral("العشار");
  QTest::newRow("null") << QByteArray(R"({"survey_region":null})") << true << QString();
  QTest::newRow("absent") << QByteArray(R"({})") << true << QString();
  // For a row that must be refused the region column is only a filler, since the comparison is not
  // reached.
  QTest::newRow("number") << QByteArray(R"({"survey_region":3})") << false << QString();
}

void TestSurveyModel::regionRows() {
  QFETCH(QByteArray, row);
  QFETCH(bool, decodes);
  QFETCH(QString, region);
  try {
    const RegionModel model = RegionModel::fromJson(json(row.constData()));
    // A row that should be refused but decodes stops here; a row that should decode but throws
    // fails in the catch block. Both directions are needed, or a wrong outcome would pass
    // unnoticed.
    QVERIFY(decodes);
    // An absent region becomes a null string here, which lets the null and absent rows expect the
    // same QString().
    QCOMPARE(model.surveyRegion.value_or(QString()), region);
  } catch (const std::invalid_argument&) {
    QVERIFY(!decodes);
  }
}

void TestSurveyModel::requestFields_data() {
  QTest::addColumn<ApiRequest>("request");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QStringList>("fields");
  const QStringList ten{"drname", "clas", "speciality", "pharmacy",   "region",
                        "zone",   "day",  "off",        "prescribed", "notes"};
  QTest::newRow("add") << survey_requests::addDoctor(form()) << "survey/surveyinsert.php" << ten;
  // The full update sends the ten fields of "add" and then the id, 11 names in all.
  QTest::newRow("full update, id last")
      << survey_requests::updateDoctor("7", form()) << "survey/surveyedit.php" << ten + QStringList{"id"};
  // The short update goes to another path, puts the id first and leaves out day, off, prescribed
  // and notes, so it has 7 names.
  QTest::newRow("short update, id first")
      << survey_requests::updateCachedFields("7", form()) << "survey/surveyedit_from_dailyreport.php"
      << QStringList{"id", "drname", "clas", "speciality", "pharmacy", "region", "zone"};
  QTest::newRow("advanced search") << survey_requests::advanceSearch("البصرة", "a", "b", "c")
                                   << "survey/advance_search.php"
                                   << QStringList{"zone", "name", "pharmacy", "speciality"};
  QTest::newRow("quick search") << survey_requests::quickSearch("البصرة", "x") << "survey/quick_search.php"
                                << QStringList{"zone", "searchTerm"};
  QTest::newRow("zones") << survey_requests::zones() << "survey/surveyall.php" << QStringList();
}

void TestSurveyModel::requestFields() {
  QFETCH(ApiRequest, request);
  QFETCH(QString, path);
  QFETCH(QStringList, fields);
  QCOMPARE(request.path, path);
  QCOMPARE(names(request), fields);
}

void TestSurveyModel::recordsKnowTheirPlace() {
  const QString folder = m_dir.filePath("place");
  {
    auto store = makeStore(folder);
    Box* box = store->openBox("MyBox");
    box->add(QVariant::fromValue(cached("1", "a")));
    box->add(QVariant::fromValue(cached("2", "b")));
    DrNameForMSL msl;
    msl.surveyId = QStringLiteral("9");
    store->openBox("DrNameBox")->add(QVariant::fromValue(msl));
  }
  // The first store is destroyed by now, so the box and key that the records report were set while
  // reading from disk, not left over from add.
  auto store = makeStore(folder);
  Box* box = store->openBox("MyBox");
  const QList<DrnameForTest> doctors = box->valuesAs<DrnameForTest>();
  QCOMPARE(doctors.size(), 2);
  QCOMPARE(doctors[1].box(), box);
  QVERIFY(doctors[1].key().has_value());
  // The key must lead back to the same record: the second one added has the id "2", and so must
  // the one fetched through its key.
  QCOMPARE(box->get(*doctors[1].key()).value<DrnameForTest>().surveyId, std::optional<QString>("2"));
  const QList<DrNameForMSL> msl = store->openBox("DrNameBox")->valuesAs<DrNameForMSL>();
  QCOMPARE(msl.size(), 1);
  QVERIFY(msl.first().isInBox());
  // Opening a box that is already open has to give the same object, otherwise this pointer
  // comparison would fail.
  QCOMPARE(msl.first().box(), store->openBox("DrNameBox"));
}

void TestSurveyModel::recordMadeInCodeIsInNoBox() {
  const DrnameForTest doctor = cached("1", "a");
  QVERIFY(!doctor.isInBox());
  // Without a box there is nowhere to write the record, so saving throws instead of silently doing
  // nothing.
  QVERIFY_THROWS_EXCEPTION(BoxError, saveInBox(doctor));
}

void TestSurveyModel::patchKeepsKeyAndPosition() {
  const QString folder = m_dir.filePath("patch");
  // Declared outside the block because the keys must outlive the store they came from and be
  // compared with those of the next one.
  QList<BoxKey> keys;
  {
    auto store = makeStore(folder);
    Box* box = store->openBox("MyBox");
    // Two records share an id: the first in box order is the one patched.
    for (const char* id : {"10", "11", "12", "11"}) box->add(QVariant::fromValue(cached(id, "old")));
    keys = box->keys();
  }
  auto store = makeStore(folder);
  Box* box = store->openBox("MyBox");
  QVERIFY(patchCachedDoctor(*box, QStringLiteral("11"), form()));
  // Equal key lists show that the record was overwritten in place. Removing it and adding it again
  // would move it to the end or change its key.
  QCOMPARE(box->keys(), keys);
  const QList<DrnameForTest> doctors = box->valuesAs<DrnameForTest>();
  QCOMPARE(doctors[1].surveyId, std::optional<QString>("11"));
  QCOMPARE(doctors[1].surveyName, std::optional<QString>(form().drname));
  QCOMPARE(doctors[1].surveyClass, std::optional<QString>("A+"));
  QCOMPARE(doctors[1].surveySpeciality, std::optional<QString>("Pediatrics"));
  QCOMPARE(doctors[1].surveyPharmacy, std::optional<QString>(form().pharmacy));
  QCOMPARE(doctors[1].surveyRegion, std::optional<QString>(form().region));
  QCOMPARE(doctors[1].surveyZone, std::optional<QString>(form().zone));
  // Index 3 also has the id "11" but must stay "old", because the patch stops at the first match,
  // index 1. Indexes 0 and 2 have other ids.
  for (int i : {0, 2, 3}) QCOMPARE(doctors[i].surveyName, std::optional<QString>("old"));
  // Written, not only held: a new store reads the patched record.
  store.reset();
  auto again = makeStore(folder);
  QCOMPARE(again->openBox("MyBox")->valuesAs<DrnameForTest>()[1].surveyName,
           std::optional<QString>(form().drname));
}

void TestSurveyModel::patchOfUncachedDoctor() {
  auto store = makeStore(m_dir.filePath("uncached"));
  Box* box = store->openBox("MyBox");
  // An empty box is not an error: the patch reports false and the caller learns that nothing was
  // changed.
  QVERIFY(!patchCachedDoctor(*box, QStringLiteral("5"), form()));
  // "50" begins with "5", so a match by prefix or by part of the text would wrongly patch this
  // record.
  box->add(QVariant::fromValue(cached("50", "x")));
  // Exact comparison of the id's text.
  QVERIFY(!patchCachedDoctor(*box, QStringLiteral("5"), form()));
  QCOMPARE(box->valuesAs<DrnameForTest>().first().surveyName, std::optional<QString>("x"));
}

QTEST_GUILESS_MAIN(TestSurveyModel)
#include "tst_survey_model.moc"
