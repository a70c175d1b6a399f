/*
 * Runs the loaders that fetch doctors, products, drug stores, pharmacies and users over HTTP and
 * keep them in local boxes. Each test builds a World, scripts a reply, awaits one loader and then
 * looks at the fields sent, the content of the box and the messages shown. The rule behind the
 * failure cases is that a reply which cannot be used leaves the list stored earlier as it was.
 */
#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "model/class/app_exception.h"
#include "model/class/drname_for_test.h"
#include "model/function/lookup_caches.h"

#include "platform/boxstore/box_store.h"
#include "platform/boxstore/sqlite_db.h"
#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include <QTest>

using namespace testing_support;

namespace {
// A fake backend, an application pointed at it and a probe for what the user sees. The member
// order matters: the backend comes first, since its URL goes into the options, and as members are
// destroyed in reverse, the probe and the application go before it.
struct World {
  FakeBackend backend;
  std::unique_ptr<AppFixture> app;
  std::unique_ptr<AppProbe> probe;
  World() {
    AppFixture::Options options;
    options.config.base = backend.baseUrl();
    app = std::make_unique<AppFixture>(options);
    probe = std::make_unique<AppProbe>(app->host());
    platform::Preferences* prefs = &app->preferences();
    // The session values that the loaders put into their requests: the zone as "myzone" or "zone",
    // the company as "dbName" or "co", and the id as "id".
    prefs->setString("zone", QString::fromUtf8("البصرة"));
    prefs->setString("company", "zorv");
    prefs->setString("id", "17");
  }
  // Calling this opens the box, so a test that checks whether a box is still closed has to do so
  // before its first call.
  platform::Box* box(const char* name) {
    return app->host().registry().find<MyService>()->boxStore()->openBox(name);
  }
  // Puts one known entry in the box, so that a kept list can be told from an emptied or replaced
  // one.
  void seedDoctors() {
    DrnameForTest old;
    old.surveyName = "Old doctor";
    box("MyBox")->replaceAll({QVariant::fromValue(old)});
  }
  // A doctor without a name is listed as "-", so that an entry with no name still shows up in
  // comparisons.
  QStringList doctorNames() {
    QStringList names;
    for (const DrnameForTest& d : box("MyBox")->valuesAs<DrnameForTest>())
      names << d.surveyName.value_or("-");
    return names;
  }
};

const char* kDoctors = "/API2/report/drname.php";
}  // namespace

class TestLookupCaches : public QObject {
  Q_OBJECT
 private slots:
  void doctorsOnTheWireAndInTheBox();
  void doctorFailuresKeepTheOldList_data();
  void doctorFailuresKeepTheOldList();
  void doctorsOffline();
  void products();
  void mapsUnderOneKey_data();
  void mapsUnderOneKey();
  void mapFailuresKeepTheOldList();
};

void TestLookupCaches::doctorsOnTheWireAndInTheBox() {
  World w;
  w.seedDoctors();
  // The rows differ on purpose: the id is once a number and once a string, and both are stored as
  // strings. A null pharmacy becomes an empty optional, and the second row lacks most of its keys.
  w.backend.script(
      kDoctors,
      ScriptedReply::json(
          R"({"data":[{"survey_id":12,"survey_name":"د. علي","survey_region":"Centre","survey_pharmacy":null,"survey_class":"A+","survey_speciality":"G. P.","survey_zone":"البصرة"},
                                             {"survey_id":"13","survey_name":"Sara"}]})"));
  await(fetchDrAndStoreInBox(w.app->host()));
  // value(0) gives an empty record if nothing was sent, so the checks below fail instead of the
  // program stopping on an index out of range.
  const RecordedRequest sent = w.backend.requestsTo(kDoctors).value(0);
  // Its own post: the zone first, the tenant second.
  QCOMPARE(sent.fieldNames(), (QStringList{"myzone", "dbName"}));
  QCOMPARE(sent.field("myzone"), QString::fromUtf8("البصرة"));
  QCOMPARE(sent.field("dbName"), QStringLiteral("zorv"));
  const QList<DrnameForTest> doctors = w.box("MyBox")->valuesAs<DrnameForTest>();
  QCOMPARE(doctors.size(), 2);
  QCOMPARE(doctors[0].surveyId, std::optional<QString>("12"));
  QCOMPARE(doctors[0].surveyName, std::optional<QString>(QString::fromUtf8("د. علي")));
  QVERIFY(!doctors[0].surveyPharmacy);
  QCOMPARE(doctors[1].surveyId, std::optional<QString>("13"));
  QVERIFY(w.probe->shownSnackbars().isEmpty());
}

void TestLookupCaches::doctorFailuresKeepTheOldList_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("fails");  // with the snackbar
  // The first row is good and the second has a number for a name. Nothing of "A" may reach the
  // box, so the rows have to be read in full before the old list is replaced.
  QTest::newRow("a bad row half-way")
      << 200 << QByteArray(R"({"data":[{"survey_name":"A"},{"survey_name":5}]})") << true;
  QTest::newRow("no data") << 200 << QByteArray(R"({"status":"fail"})") << true;
  QTest::newRow("not JSON") << 200 << QByteArray("<html>") << true;
  // A status other than 200 ends quietly, without exception or snackbar, even when the body is
  // well formed.
  QTest::newRow("server error") << 500 << QByteArray(R"({"data":[]})") << false;
  // The body would be accepted with a 200; stored by mistake, it would put "A" in place of the old
  // doctor.
  QTest::newRow("201 is not 200 here") << 201 << QByteArray(R"({"data":[{"survey_name":"A"}]})") << false;
}

void TestLookupCaches::doctorFailuresKeepTheOldList() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(bool, fails);
  World w;
  w.seedDoctors();
  w.backend.script(kDoctors, {status, "application/json", body});
  bool threw = false;
  try {
    await(fetchDrAndStoreInBox(w.app->host()));
  } catch (const AppException&) {
    threw = true;
  }
  // One flag stands for two effects: the rows that throw are the same ones that show the snackbar
  // checked below.
  QCOMPARE(threw, fails);
  QCOMPARE(w.doctorNames(), QStringList{"Old doctor"});
  QCOMPARE(w.probe->shownSnackbarMessages(),
           fails ? QStringList{"You have no zones selected in your profile."} : QStringList{});
}

void TestLookupCaches::doctorsOffline() {
  World w;
  w.seedDoctors();
  w.backend.stopListening();
  // Being offline is reported by a dialog and not by an exception, which await() would pass on.
  await(fetchDrAndStoreInBox(w.app->host()));  // ends normally
  QCOMPARE(w.probe->dialogTitles(), QStringList{"No Internet"});
  QCOMPARE(w.doctorNames(), QStringList{"Old doctor"});
  // A session without a zone fails before asking.
  World noZone;
  noZone.app->preferences().remove("zone");
  QVERIFY_THROWS_EXCEPTION(AppException, await(fetchDrAndStoreInBox(noZone.app->host())));
  // No request reached the backend, so the missing zone was noticed before anything was sent.
  QCOMPARE(noZone.backend.count(kDoctors), 0);
}

void TestLookupCaches::products() {
  World w;
  const char* path = "/API2/report/report_item.php";
  w.box("item")->replaceAll({"Old pill"});
  w.backend.script(path, ScriptedReply::json(R"({"status":"fail"})"));
  // The returned list is empty here and also after the success below; the result is to be read
  // from the box.
  QVERIFY(await(getProductList(w.app->host())).isEmpty());
  QCOMPARE(w.box("item")->values(), QVariantList{"Old pill"});
  // A number as a product name is stored as the text "7", whereas a number as a doctor's name
  // makes that loader fail.
  w.backend.script(
      path, ScriptedReply::json(
                R"({"status":"success","data":[{"report_item_name":"Zinc"},{"report_item_name":7}]})"));
  QVERIFY(await(getProductList(w.app->host())).isEmpty());
  QCOMPARE(w.box("item")->values(), (QVariantList{"Zinc", "7"}));
  QCOMPARE(w.backend.requestsTo(path).last().fieldNames(), QStringList{"dbName"});
  QCOMPARE(w.backend.requestsTo(path).last().field("dbName"), QStringLiteral("zorv"));
}

// Each row names a loader, the request it must send and the place where its list must end up. The
// name of the box and the key inside it are separate columns, as they differ for drug stores and
// users.
void TestLookupCaches::mapsUnderOneKey_data() {
  QTest::addColumn<QString>("loader");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QStringList>("fields");  // name=value, in order
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QVariantMap>("first");
  QTest::newRow("drug stores")
      << "drugstores"
      << "/API2/drug_store/get_drugstore_name.php"
      << "drugStoreName"
      << "drugStoreList" << QStringList{"dbName=drug_store"}
      << QByteArray(
             R"({"status":"success","data":[{"drugstore_id":3,"drugstore_name":"Nile","drugstore_zone":"Basra"}]})")
      << QVariantMap{{"id", "3"}, {"name", "Nile"}, {"zone", "Basra"}};
  QTest::newRow("pharmacies")
      << "pharmacies"
      << "/API2/drug_store/pharmacy_data.php"
      << "pharmacyName"
      << "pharmacyName" << QStringList{"dbName=drug_store", QString::fromUtf8("zone=البصرة")}
      << QByteArray(
             R"({"status":"success","data":[{"pharmacy_id":"8","pharmacy_name":"Shifa","pharmacy_zone":"Basra","pharmacy_region":"North"}]})")
      << QVariantMap{{"id", "8"}, {"name", "Shifa"}, {"zone", "Basra"}, {"region", "North"}};
  // A null zone is stored as the text "null", not as an empty value or a missing key.
  QTest::newRow("users, a null zone")
      << "users"
      << "/API2/users/users.php"
      << "userBox"
      << "userList" << QStringList{"dbName=users", "co=zorv", "id=17"}
      << QByteArray(R"({"status":"success","data":[{"users_id":4,"users_name":"Sara","users_zone":null}]})")
      << QVariantMap{{"id", "4"}, {"name", "Sara"}, {"zone", "null"}};
}

void TestLookupCaches::mapsUnderOneKey() {
  QFETCH(QString, loader);
  QFETCH(QString, path);
  QFETCH(QString, box);
  QFETCH(QString, key);
  QFETCH(QStringList, fields);
  QFETCH(QByteArray, reply);
  QFETCH(QVariantMap, first);
  World w;
  w.backend.script(path, ScriptedReply::json(reply));
  // The loader opens its box itself.
  QVERIFY(!w.app->host().registry().find<MyService>()->boxStore()->isBoxOpen(box));
  // The row's text picks the loader. A name that matches none would send nothing and fail at the
  // comparison of the fields.
  if (loader == "drugstores") await(fetchDrugStoreAndStoreInBox(w.app->host()));
  if (loader == "pharmacies") await(fetchPharmacyAndStoreInBox(w.app->host()));
  if (loader == "users") await(fetchUserAndStoreInBox(w.app->host()));
  QStringList sent;
  for (const auto& [name, value] : w.backend.requestsTo(path).value(0).fields) sent << name + "=" + value;
  QCOMPARE(sent, fields);
  const QVariantList stored = w.box(box.toUtf8())->get(key).toList();
  QCOMPARE(stored.size(), 1);
  QCOMPARE(stored.first().toMap(), first);
  // The whole list sits under a single key, rather than one entry for each map.
  QCOMPARE(w.box(box.toUtf8())->keys().size(), 1);
  // The file keeps each map's keys in the order given ("id", "name", "zone", "region"), not sorted.
  platform::SqliteDatabase file(w.app->host().registry().find<MyService>()->boxStore()->filePath(box));
  // Reads the stored bytes directly, because a QVariantMap sorts its keys and the comparison above
  // cannot show their order in the file.
  platform::SqliteStatement select = file.prepare("SELECT value FROM entries");
  QVERIFY(select.step());
  const QByteArray bytes(select.columnBlobView(0));
  // Starting at -1 lets a key at position 0 pass, while one not found, for which indexOf() gives
  // -1, fails.
  qsizetype at = -1;
  for (const char* name : {"id", "name", "zone", "region"}) {
    // Only the pharmacies have a region. Theirs is also the only row that can expose sorted keys:
    // "region" would then come before "zone", while "id", "name", "zone" are in alphabetical order
    // anyway.
    if (!first.contains(name)) continue;
    // Encodes the name with the box's own writer, so that the search matches the bytes as they are
    // stored.
    platform::BoxWriter key;
    key.writeText(name);
    const qsizetype next = bytes.indexOf(key.bytes());
    QVERIFY2(next > at, qPrintable(name));
    at = next;
  }
}

void TestLookupCaches::mapFailuresKeepTheOldList() {
  World w;
  w.box("pharmacyName")->put("pharmacyName", QVariantList{QVariantMap{{"name", "Kept"}}});
  w.backend.script("/API2/drug_store/pharmacy_data.php", ScriptedReply::json(R"({"status":"fail"})"));
  // Unlike the doctors' loader, this one ends normally on a failed reply, and the snackbar alone
  // reports it.
  await(fetchPharmacyAndStoreInBox(w.app->host()));
  QCOMPARE(w.probe->shownSnackbarMessages(), QStringList{"There are no pharmacies in your zone"});
  QCOMPARE(w.box("pharmacyName")->get("pharmacyName").toList().first().toMap().value("name"),
           QVariant("Kept"));
  // No reply at all (a 404) is a failure too.
  w.app->router().snackbars()->closeAll();
  w.backend.script("/API2/users/users.php", {404, "text/html", "missing"});
  await(fetchUserAndStoreInBox(w.app->host()));
  QCOMPARE(w.probe->shownSnackbarMessages().last(), QStringLiteral("There are unknown issues"));
}

QTEST_MAIN(TestLookupCaches)
#include "tst_lookup_caches.moc"
