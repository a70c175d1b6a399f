// The drug-store home with its tiles by role, and the registration of a pharmacy.
#include "drug_store_fixture.h"
#include "picture_checks.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/drug_store/pharmacy_form_con.h"
#include "model/design/customdropmenu.h"

#include <QTest>

using namespace drug_store_testing;

namespace {
// Each path serves twice, to script the reply and to look up what was sent, so a changed endpoint
// has to be changed in one place only.
const char* kRegions = "/API2/drug_store/get_all_region.php";
const char* kInsertPharmacy = "/API2/drug_store/insert_pharmacy.php";

// The rule comes in as a QVariant so that a test can also pass an invalid one: the key then holds
// no value, which the "no rule stored" row needs.
ScreenFixture::Options withRule(const QVariant& rule) {
  ScreenFixture::Options options = InvoiceForm::options();
  options.session.insert("rule", rule);
  // PharmacyForm does not add this path, since it needs the controller behind that route; the
  // tests using these options never look one up.
  options.pages << "/PharmacyFormView";
  return options;
}

// A company-wide user on the pharmacy form, opened from the drug-store home.
struct PharmacyForm : ScreenFixture {
  PharmacyForm() : ScreenFixture(options()) {
    // Both replies are scripted before any page opens, so a request made while the form is being
    // built already has its answer. The three rows share one zone, and the second has a null
    // region, which regionsOfTheZone expects to see as "No Info".
    backend.script(kRegions,
                   ScriptedReply::json(R"({"status":"success","data":[)"
                                       R"({"pharmacy_region":"العشار","pharmacy_zone":"البصرة"},)"
                                       R"({"pharmacy_region":null,"pharmacy_zone":"البصرة"},)"
                                       R"({"pharmacy_region":"الجزائر","pharmacy_zone":"البصرة"}]})"));
    backend.script(kInsertPharmacy, ScriptedReply::json(kSuccess));
    // The home goes onto the stack first, so a form that closes itself after a successful insert
    // has a page to return to.
    openAlone("/DrugStoreHome");
    open("/PharmacyFormView");
    // Waits for the controller and the name field both, because the tests use form() and the
    // widgets straight after construction.
    ready = QTest::qWaitFor([this] { return form() && find("pharmacyNameField"); });
  }
  static Options options() {
    Options options = InvoiceForm::options();
    options.session.insert("rule", "2");
    return options;
  }
  bool ready = false;
  PharmacyFormCon* form() const { return controller<PharmacyFormCon>(); }
  // Leaves a form that passes validation. A QVERIFY that fails in here returns from fill() only:
  // the failure is recorded, but the calling test runs on.
  void fill() {
    // The spaces around the name are there on purpose: insertOnTheWire expects the bare word to be
    // sent.
    form()->name.setText(QStringLiteral("  النور  "));
    QVERIFY(choose(find<platform::SearchableDropdownBase>("pharmacyZoneMenu"), QStringLiteral("البصرة")));
    // The region menu may not be there until a zone has been chosen, so it is waited for before it
    // is used.
    QTRY_VERIFY(find("pharmacyRegionMenu"));
    QVERIFY(choose(find<platform::SearchableDropdownBase>("pharmacyRegionMenu"), QStringLiteral("العشار")));
    form()->phone.setText("07701234567");
    form()->address.setText("قرب المستشفى");
  }
};
}  // namespace

// Apart from the name and phone checks, which call static functions of PharmacyFormCon and need no
// screen, each test builds its own fixture, so no session, scripted reply or router stack carries
// over to the next. A test drives the widgets or the controller, then compares what the user was
// told, what the backend recorded and which pages are on the stack.
class TestDrugStore : public QObject {
  Q_OBJECT
 private slots:
  void chosenZoneReadsRightAndClearsItsMessage();
  void tilesByRole_data();
  void tilesByRole();
  void tileOpensItsPage();
  void backGoesHome();
  void nameCheck_data();
  void nameCheck();
  void phoneCheck_data();
  void phoneCheck();
  void insertOnTheWire();
  void invalidFormPostsNothing();
  void refusalKeepsTheForm();
  void regionsOfTheZone();
  void anotherZoneClearsTheRegion();
};

void TestDrugStore::tilesByRole_data() {
  QTest::addColumn<QVariant>("rule");
  QTest::addColumn<QStringList>("tiles");
  // The tiles that do not depend on the role. The rows append to them in the order of the screen,
  // since the lists are compared element by element.
  const QStringList three{"Upload Invoice", "Check Invoice", "Invoices"};
  QTest::newRow("field user") << QVariant("0") << three;
  QTest::newRow("zone leader") << QVariant("1") << (three + QStringList{"Export"});
  QTest::newRow("company-wide") << QVariant("2") << (three + QStringList{"Export", "Pharmacy"});
  // The export is for leaders: a session without a role does not get it.
  QTest::newRow("no rule stored") << QVariant() << three;
}

void TestDrugStore::tilesByRole() {
  QFETCH(QVariant, rule);
  QFETCH(QStringList, tiles);
  ScreenFixture f(withRule(rule));
  f.openAlone("/DrugStoreHome");
  // The page can be null while it is still opening; the macro evaluates the whole expression again
  // until the name matches or the time runs out.
  QTRY_COMPARE(f.page() ? f.page()->objectName() : QString(), QStringLiteral("drugStoreHome"));
  QStringList shown;
  // The tiles share one object name and differ in their accessible name. findChildren keeps the
  // order of the children, so the comparison checks the order of the tiles too.
  for (QWidget* tile : f.page()->findChildren<QWidget*>("drugStoreTile")) shown << tile->accessibleName();
  QCOMPARE(shown, tiles);
}

void TestDrugStore::tileOpensItsPage() {
  // Rule "1" is the lowest of the tested roles that has the Export tile.
  ScreenFixture f(withRule("1"));
  f.openAlone("/DrugStoreHome");
  QTRY_COMPARE(f.page() ? f.page()->objectName() : QString(), QStringLiteral("drugStoreHome"));
  QWidget* exportTile = nullptr;
  for (QWidget* tile : f.page()->findChildren<QWidget*>("drugStoreTile"))
    if (tile->accessibleName() == "Export") exportTile = tile;
  QVERIFY(exportTile);
  // The tile is opened from the keyboard, so this also holds it to taking focus and answering
  // Return.
  exportTile->setFocus();
  QTest::keyClick(exportTile, Qt::Key_Return);
  // The whole stack is compared: the page has to be pushed on top of the home, not put in its
  // place.
  QTRY_COMPARE(f.router().stackNames(), (QStringList{"/DrugStoreHome", "/ExportInvoicesView"}));
}

void TestDrugStore::backGoesHome() {
  ScreenFixture f(withRule("2"));
  // Opened with open() and not openAlone(), so that "/home" lies beneath and back() has somewhere
  // to go.
  f.open("/DrugStoreHome");
  QTRY_COMPARE(f.page() ? f.page()->objectName() : QString(), QStringLiteral("drugStoreHome"));
  f.router().back();
  QTRY_COMPARE(f.router().stackNames(), QStringList{"/home"});
}

// An empty message in a row means that the name is accepted.
void TestDrugStore::nameCheck_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::newRow("empty") << ""
                         << "Please enter Name of pharmacy";
  QTest::newRow("spaces only") << "   "
                               << "Please enter Name of pharmacy";
  // The first word of the list that the name holds is named, not the longer one it matched.
  QTest::newRow("the article") << "الصيدلية الكبرى"
                               << "Text contains invalid word: \"صيدلية\"";
  QTest::newRow("abbreviated") << "ص. النور"
                               << "Text contains invalid word: \"ص.\"";
  QTest::newRow("slash with a space") << "ص / النور"
                                      << "Text contains invalid word: \"ص /\"";
  // The name begins with the same letter as the two abbreviations above, but another letter
  // follows it rather than a dot or a slash, so it must pass.
  QTest::newRow("letter after") << "صفاء"
                                << "";
  QTest::newRow("plain") << "النور"
                         << "";
}

void TestDrugStore::nameCheck() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  // value_or folds "no message" into an empty string, which lets one text column describe accepted
  // and refused names alike.
  QCOMPARE(PharmacyFormCon::nameCheck(name).value_or(QString()), message);
}

void TestDrugStore::phoneCheck_data() {
  QTest::addColumn<QString>("phone");
  QTest::addColumn<QString>("message");
  QTest::newRow("empty") << ""
                         << "Please enter Pharmacy No";
  // One digit too few and one too many, so that neither a lower nor an upper bound alone would
  // satisfy the rows.
  QTest::newRow("10 digits") << "0770123456"
                             << "Phone No. must be 11 digits";
  QTest::newRow("12 digits") << "077012345678"
                             << "Phone No. must be 11 digits";
  QTest::newRow("11 digits") << "07701234567"
                             << "";
}

void TestDrugStore::phoneCheck() {
  QFETCH(QString, phone);
  QFETCH(QString, message);
  QCOMPARE(PharmacyFormCon::phoneCheck(phone).value_or(QString()), message);
}

void TestDrugStore::insertOnTheWire() {
  PharmacyForm f;
  // Arabic-Indic digits typed become 0 to 9.
  auto* phone = f.find<QWidget>("pharmacyPhoneField")->findChild<QLineEdit*>();
  phone->insert(QStringLiteral("٠٧٧٠١٢٣٤٥٦٧"));
  // Checked before fill(), which sets the same number again in plain digits; after that the
  // request could no longer show that the typed digits were converted.
  QCOMPARE(f.form()->phone.text(), QStringLiteral("07701234567"));
  f.fill();
  await(f.form()->insertPharmacy());
  QCOMPARE(f.backend.count(kInsertPharmacy), 1);
  // The whole field list is compared, including the spelling "pharmacyAdress". The name arrives
  // trimmed, and the address is put together as zone / region / typed text.
  QCOMPARE(f.backend.requestsTo(kInsertPharmacy).first().fields,
           (Fields{{"dbName", "drug_store"},
                   {"pharmacyName", "النور"},
                   {"pharmacyRegion", "العشار"},
                   {"pharmacyZone", "البصرة"},
                   {"pharmacyNo", "07701234567"},
                   {"pharmacyAdress", "البصرة / العشار / قرب المستشفى"}}));
  QCOMPARE(f.probe->topDialog()->title, QStringLiteral("Success"));
  QCOMPARE(f.probe->topDialog()->text, QStringLiteral("The pharmacy has been successfully inserted"));
  // The form leaves the stack without the test answering the dialog, possibly a moment later,
  // hence the retry.
  QTRY_VERIFY(!f.router().stackNames().contains("/PharmacyFormView"));
  QCOMPARE(f.router().stackNames().first(), QStringLiteral("/DrugStoreHome"));
}

void TestDrugStore::invalidFormPostsNothing() {
  PharmacyForm f;
  f.fill();
  // The name is spoiled after fill(), so it is the one invalid field. Spaces are used because a
  // mere test for an empty text would let them through.
  f.form()->name.setText("   ");
  await(f.form()->insertPharmacy());
  QCOMPARE(lastTold(f), QStringLiteral("Please fill all fields"));
  QCOMPARE(f.find<QWidget>("pharmacyNameField")->findChild<QLabel*>("fieldError")->text(),
           QStringLiteral("Please enter Name of pharmacy"));
  QCOMPARE(f.backend.count(kInsertPharmacy), 0);
}

void TestDrugStore::refusalKeepsTheForm() {
  PharmacyForm f;
  // Scripted after the constructor, this reply takes the place of the success set up there.
  f.backend.script(kInsertPharmacy, ScriptedReply::json(R"({"status":"fail","message":"Already there"})"));
  f.fill();
  await(f.form()->insertPharmacy());
  QCOMPARE(f.probe->topDialog()->title, QStringLiteral("Attention !!"));
  QCOMPARE(f.probe->topDialog()->text, QStringLiteral("Already there"));
  // A refused insert must leave the page open with its entries, so the user can correct them and
  // send again.
  QVERIFY(f.router().stackNames().contains("/PharmacyFormView"));
  QCOMPARE(f.form()->phone.text(), QStringLiteral("07701234567"));
}

void TestDrugStore::regionsOfTheZone() {
  PharmacyForm f;
  // Before a zone is chosen, the empty zone is asked for.
  QVariantList regions = await(f.form()->getRegionData(QString()));
  // The zone is sent as an empty string, not left out of the request.
  QCOMPARE(f.backend.requestsTo(kRegions).last().fields, (Fields{{"dbName", "drug_store"}, {"zone", ""}}));
  QCOMPARE(regions.size(), 3);
  QCOMPARE(regions[1].toMap().value("region").toString(), QStringLiteral("No Info"));
  // The argument is a search text, not a zone. The scripted reply still holds all three rows, so
  // the narrowing to one happens in getRegionData itself.
  regions = await(f.form()->getRegionData(QStringLiteral("الجزائر")));
  QCOMPARE(regions.size(), 1);
  // Asked afresh each time.
  QCOMPARE(f.backend.count(kRegions), 2);
  // A refused request gives an empty list, not the rows of an earlier answer.
  f.backend.script(kRegions, ScriptedReply::json(R"({"status":"fail"})"));
  QVERIFY(await(f.form()->getRegionData(QString())).isEmpty());
}

void TestDrugStore::anotherZoneClearsTheRegion() {
  PharmacyForm f;
  f.fill();
  // Makes sure that a region was set, without which the empty text checked after the zone changes
  // would prove nothing.
  QCOMPARE(f.form()->region.text(), QStringLiteral("العشار"));
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyZoneMenu"), QStringLiteral("ميسان")));
  QCOMPARE(f.form()->region.text(), QString());
  await(f.form()->insertPharmacy());
  // Everything else is still filled in, so the cleared region alone holds the insert back.
  QCOMPARE(f.backend.count(kInsertPharmacy), 0);
  QTRY_COMPARE(f.find<platform::SearchableDropdownBase>("pharmacyRegionMenu")->errorText(),
               QStringLiteral("Please select region"));
}

// "Please select zone" stays under the zone only while no zone is chosen, and the chosen zone
// reads from the right, as the Arabic names of the list do.
void TestDrugStore::chosenZoneReadsRightAndClearsItsMessage() {
  PharmacyForm f;
  // Sending the untouched form is what brings up the message under the zone.
  await(f.form()->insertPharmacy());
  auto* zone = f.find<platform::SearchableDropdownBase>("pharmacyZoneMenu");
  QTRY_COMPARE(zone->errorText(), QStringLiteral("Please select zone"));
  QVERIFY(zone->findChild<QLabel*>("dropdownError")->isVisible());
  QVERIFY(choose(zone, QStringLiteral("البصرة")));
  QTRY_COMPARE(zone->errorText(), QString());
  QVERIFY(!zone->hasError());
  // The label is checked as well as the state, since an emptied message could still leave its
  // label showing.
  QVERIFY(!zone->findChild<QLabel*>("dropdownError")->isVisible());
  // The region, chosen later, clears its own message the same way.
  QTRY_VERIFY(f.find("pharmacyRegionMenu"));
  auto* region = f.find<CustomDropMenu>("pharmacyRegionMenu");
  // validate() fails here and so raises the region's message; the check that it goes away after
  // the choice depends on that.
  QVERIFY(region && !region->validate());
  QVERIFY(choose(region, QStringLiteral("العشار")));
  QTRY_VERIFY(!region->hasError());

  f.waitForShownPage();
  QVERIFY(f.app->window().grab().save(picturePath("pharmacy-form.png")));
  // Direct children only, so that a line edit nested deeper in the dropdown is not picked up
  // instead.
  auto* field = zone->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  const QImage shot = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor fill = commonColor(shot, shot.rect());
  // The ink of the name: its columns lie in the right half of the field, left of the arrow.
  int left = shot.width();
  // Starting values for a field without ink: left stays at the full width, right at -1. Such a
  // field would pass the check on left, so the last check, right >= 0, is what catches it.
  int right = -1;
  const int arrow = shot.width() - 40;
  // The margins keep the border out of the scan and the last 40 columns keep out the arrow. In a
  // shot 300 wide, columns 8 to 259 are read, and the leftmost ink has to lie beyond 150.
  for (int x = 8; x < arrow; ++x)
    for (int y = 6; y < shot.height() - 6; ++y)
      if (contrast(QColor::fromRgb(shot.pixel(x, y)), fill) > 3) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
  QVERIFY2(left > shot.width() / 2,
           qPrintable(QStringLiteral("the name starts at %1 of %2").arg(left).arg(shot.width())));
  QVERIFY(right >= 0);
}

QTEST_MAIN(TestDrugStore)
#include "tst_drug_store.moc"
