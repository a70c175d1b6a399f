// The invoice form: the bounce arithmetic, the item rows, the pickers over the cached lists and the
// submit's checks in their order.
#include "drug_store_fixture.h"
#include "picture_checks.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/drug_store/bounce.h"
#include "view/drug_store/drug_store_form_view.h"

#include <QScrollArea>
#include <QTest>

using namespace drug_store_testing;
using testing_support::runPosted;

namespace {
// A table cell must have exactly its column's type. A bare 3500 would go in as an int and stop the
// test, so the prices are wrapped first.
std::optional<double> price(double value) { return value; }
}  // namespace

// bounce() tests the arithmetic alone, while the other slots open a form of their own. Some of
// them press its widgets and some write to the controllers, so both directions between field and
// controller are covered.
class TestInvoiceForm : public QObject {
  Q_OBJECT
 private slots:
  void bounce_data();
  void bounce();
  void rowBounceFollowsItsInputs();
  void reTickingRecountsInTheAlternative();
  void percentageRecountsEveryRow();
  void minusRemovesTheLastRow();
  void productsKeepTheirFirstPlace();
  void anotherStoreClearsTheNumbers();
  void drugStoreText();
  void pickersFillTheCacheOnce();
  void submitChecks_data();
  void submitChecks();
  void dateRangeOffersTheInvoiceYears();
  void countAndPictureReadInBothThemes_data();
  void countAndPictureReadInBothThemes();
};

void TestInvoiceForm::bounce_data() {
  QTest::addColumn<QString>("qty");
  QTest::addColumn<QString>("percentage");
  QTest::addColumn<QString>("custom");
  QTest::addColumn<bool>("byAlternative");
  // A price that is missing and a price of 0 are different inputs, so these two columns are
  // optionals.
  QTest::addColumn<std::optional<double>>("itemPrice");
  QTest::addColumn<std::optional<double>>("alternativePrice");
  // An empty text means that no bounce can be given, while "0" is a bounce that was counted and
  // came to nothing.
  QTest::addColumn<QString>("expected");
  const std::optional<double> none;
  // The product first, then the division: 25 x 0.58 would give 14.499... and "14".
  QTest::newRow("25 at 58 %") << "25"
                              << "58"
                              << "" << false << none << none << "15";
  // The ratio on the unrounded 11.25: 11.25 x 2.8 would give 31.499... and "31".
  QTest::newRow("45 at 25 % in the alternative") << "45"
                                                 << "25"
                                                 << "" << true << price(3500) << price(1250) << "32";
  // 10 x 25 / 100 is 2.5, which goes up to 3.
  QTest::newRow("a half rounds up") << "10"
                                    << "25"
                                    << "" << false << none << none << "3";
  QTest::newRow("0.3 rounds down") << "3"
                                   << "10"
                                   << "" << false << none << none << "0";
  QTest::newRow("0 %") << "40"
                       << "0"
                       << "" << false << none << none << "0";
  QTest::newRow("100 %") << "37"
                         << "100"
                         << "" << false << none << none << "37";
  // A missing percentage counts as 0 and gives "0", while a missing quantity, in the last row,
  // gives an empty text.
  QTest::newRow("no percentage") << "10"
                                 << ""
                                 << "" << false << none << none << "0";
  // The custom value is a percentage too, not a number of pieces: 10 x 5 / 100 is 0.5, which
  // rounds up to 1.
  QTest::newRow("custom wins") << "10"
                               << "25"
                               << "5" << false << none << none << "1";
  // A custom 0 does not switch the bounce off; the row falls back to the 25 % of the form, and 2.5
  // becomes 3.
  QTest::newRow("custom 0 is none") << "10"
                                    << "25"
                                    << "0" << false << none << none << "3";
  // 10 x 20 / 100 gives 2 of the item, and 2 x 1500 / 1000 gives 3 of the alternative for the same
  // value.
  QTest::newRow("alternative") << "10"
                               << "20"
                               << "" << true << price(1500) << price(1000) << "3";
  // A missing item price counts as 0, so the result is "0". A missing price of the alternative, in
  // the next row, leaves nothing to divide by and empties the text.
  QTest::newRow("alternative, no item yet") << "10"
                                            << "20"
                                            << "" << true << none << price(1000) << "0";
  QTest::newRow("alternative without a price") << "10"
                                               << "20"
                                               << "" << true << price(1500) << none << "";
  QTest::newRow("alternative at price 0") << "10"
                                          << "20"
                                          << "" << true << price(1500) << price(0) << "";
  QTest::newRow("no quantity") << ""
                               << "20"
                               << "" << false << none << none << "";
}

void TestInvoiceForm::bounce() {
  QFETCH(QString, qty);
  QFETCH(QString, percentage);
  QFETCH(QString, custom);
  QFETCH(bool, byAlternative);
  QFETCH(std::optional<double>, itemPrice);
  QFETCH(std::optional<double>, alternativePrice);
  QFETCH(QString, expected);
  BounceInputs inputs;
  inputs.qty = qty;
  inputs.percentage = percentage;
  inputs.customBounce = custom;
  inputs.byAlternative = byAlternative;
  inputs.itemPrice = itemPrice;
  inputs.alternativePrice = alternativePrice;
  // The quantity and the percentages are passed as the texts of the fields, so reading an empty
  // one is part of what is tested.
  QCOMPARE(bounceText(inputs), expected);
}

void TestInvoiceForm::rowBounceFollowsItsInputs() {
  InvoiceForm f;
  DurgStoreFormCon* c = f.form();
  QVERIFY(c);
  // Set before there is a row: a row added later has to pick up the percentage that is already
  // there.
  c->bouncePercentageController.setText("25");
  QVERIFY(QTest::qWaitFor([&] { return f.find("addItem"); }));
  QTest::mouseClick(f.find<QToolButton>("addItem"), Qt::LeftButton);
  // The controller counts the row at once, while its widget is built afterwards, hence the wait in
  // the next line.
  QCOMPARE(c->itemCount(), 1);
  QTRY_COMPARE(f.all("invoiceItemRow").size(), 1);
  auto* qty = f.find<QWidget>("qtyField")->findChild<QLineEdit*>();
  QVERIFY(qty);
  // The text goes in through the widget, so the change has to travel from the field to the
  // controller. The steps below start at the controllers instead.
  qty->insert("10");
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("3"));
  // The row's own 50 % takes the place of the form's 25 %: 10 x 50 / 100 is 5, where 25 % had
  // given 2.5 and so 3.
  c->customBounceControllers[0]->setText("50");
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("5"));
  c->qtyControllers[0]->clear();
  // Without a quantity the bounce empties instead of keeping its last value, although both
  // percentages are still set.
  QCOMPARE(c->bounceControllers[0]->text(), QString());
}

void TestInvoiceForm::reTickingRecountsInTheAlternative() {
  InvoiceForm f;
  DurgStoreFormCon* c = f.form();
  c->bouncePercentageController.setText("20");
  c->increment();
  QTRY_VERIFY(f.find("itemMenu"));
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("itemMenu"), "Velocor 10 mg"));
  c->qtyControllers[0]->setText("10");
  // 10 x 20 / 100 is 2, counted in the item.
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("2"));
  f.find<QCheckBox>("alternativeCheck")->click();
  QTRY_VERIFY(f.find("alternativeMenu"));
  // Ticked, but no alternative yet: the bounce stays counted in the item.
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("2"));
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("alternativeMenu"), "Gastrolan 40 mg"));
  // The same 2, times the item's price over the alternative's, rounds to 3. Choosing the
  // alternative is enough to recount; the quantity need not change.
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("3"));
  // Unticking hides the menu and counts in the item again, but the chosen alternative stays with
  // the row.
  f.find<QCheckBox>("alternativeCheck")->click();
  QTRY_VERIFY(!f.find("alternativeMenu"));
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("2"));
  // Ticked again, the row sends the alternative it kept: its bounce is counted in it.
  f.find<QCheckBox>("alternativeCheck")->click();
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("3"));
  c->storeInput();
  // The text joins the quantity and the bounce as "10+3", so a bounce still counted in the item
  // would be sent as "10+2" beside the alternative's name.
  QCOMPARE(c->itemTexts, QStringList{"Velocor 10 mg: 10+3 (Alternative: Gastrolan 40 mg)"});
  // An alternative at price 0 gives no bounce rather than a division by 0.
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("alternativeMenu"), "Ferrovit drops"));
  QCOMPARE(c->bounceControllers[0]->text(), QString());
}

void TestInvoiceForm::percentageRecountsEveryRow() {
  InvoiceForm f;
  DurgStoreFormCon* c = f.form();
  c->increment();
  c->increment();
  c->qtyControllers[0]->setText("10");
  c->qtyControllers[1]->setText("30");
  // The percentage is still empty and counts as 0, so a row with a quantity shows "0" and not an
  // empty bounce.
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("0"));
  f.find<QWidget>("bouncePercentageField")->findChild<QLineEdit*>()->insert("10");
  // One change of the shared percentage reaches both rows: 10 x 10 / 100 is 1 and 30 x 10 / 100 is
  // 3.
  QCOMPARE(c->bounceControllers[0]->text(), QStringLiteral("1"));
  QCOMPARE(c->bounceControllers[1]->text(), QStringLiteral("3"));
}

void TestInvoiceForm::minusRemovesTheLastRow() {
  InvoiceForm f;
  DurgStoreFormCon* c = f.form();
  QTRY_VERIFY(f.find("removeItem"));
  // On a form without rows the button does nothing: the count stays at 0 and does not go below it.
  QTest::mouseClick(f.find<QToolButton>("removeItem"), Qt::LeftButton);
  QCOMPARE(c->itemCount(), 0);
  c->increment();
  c->increment();
  c->qtyControllers[0]->setText("4");
  c->qtyControllers[1]->setText("9");
  QTest::mouseClick(f.find<QToolButton>("removeItem"), Qt::LeftButton);
  QCOMPARE(c->itemCount(), 1);
  // The row's controllers must go with it, since the other methods find them by the row's index.
  // The "4" left over shows that the last row went and not the first.
  QCOMPARE(c->qtyControllers.size(), 1);
  QCOMPARE(c->qtyControllers[0]->text(), QStringLiteral("4"));
  QCOMPARE(f.find<QLineEdit>("itemCountBox")->text(), QStringLiteral("1"));
  QTRY_COMPARE(f.all("invoiceItemRow").size(), 1);
}

void TestInvoiceForm::productsKeepTheirFirstPlace() {
  InvoiceForm f;
  f.backend.script(kItems, ScriptedReply::json(R"({"status":"success","data":[)"
                                               R"({"pro_merg":"B","pro_price":"10"},)"
                                               R"({"pro_merg":"A","pro_price":"20"},)"
                                               R"({"pro_merg":"B","pro_price":"30"}]})"));
  DurgStoreFormCon* c = f.form();
  // Emptied first, so that the comparison sees only the products of the scripted reply.
  c->productPrices.clear();
  c->productNames.clear();
  await(c->getProduct());
  // "B" comes twice and keeps the place of its first appearance, so the list is neither sorted nor
  // doubled.
  QCOMPARE(c->productNames, (QStringList{"B", "A"}));
  // The place is the first one's but the price is the last one's: 30 has replaced 10.
  QCOMPARE(c->productPrices.value("B"), 30.0);
  // A price that is no number leaves the products as they were.
  f.backend.script(kItems, ScriptedReply::json(R"({"status":"success","data":[)"
                                               R"({"pro_merg":"C","pro_price":"12"},)"
                                               R"({"pro_merg":"D","pro_price":"cheap"}]})"));
  await(c->getProduct());
  // "C" had a good price and is still not taken: one bad price drops the whole reply, not just its
  // own row.
  QCOMPARE(c->productNames, (QStringList{"B", "A"}));
}

void TestInvoiceForm::anotherStoreClearsTheNumbers() {
  InvoiceForm f;
  auto* stores = f.find<platform::SearchableMultiDropdown>("drugStoresMenu");
  QVERIFY(stores);
  stores->openMenu();
  QTRY_COMPARE(stores->shownItems().size(), 3);
  stores->tapRow(0);
  stores->confirm();
  // There is one number field for each chosen store.
  QTRY_COMPARE(f.all("invoiceNumberField").size(), 1);
  f.form()->invoiceNumberControllers[0]->setText("1201");
  stores->openMenu();
  QTRY_COMPARE(stores->shownItems().size(), 3);
  // The first store is still ticked when the menu opens again, so this tap adds a second one and
  // does not replace it.
  stores->tapRow(2);
  stores->confirm();
  QTRY_COMPARE(f.all("invoiceNumberField").size(), 2);
  // The number is cleared even though its store is still chosen: any change of the stores empties
  // the fields, so the numbers have to be typed after the stores are chosen.
  QCOMPARE(f.form()->invoiceNumberControllers[0]->text(), QString());
  QCOMPARE(f.form()->drugStoreIds, (QStringList{"5", "7"}));
}

void TestInvoiceForm::drugStoreText() {
  InvoiceForm f;
  QVERIFY(f.fillSingleInvoice());
  // The entries become one text, joined by a comma and a space.
  QCOMPARE(f.form()->drugStoreText(), QStringLiteral("A-1201, B-77"));
}

void TestInvoiceForm::pickersFillTheCacheOnce() {
  InvoiceForm f;
  DurgStoreFormCon* c = f.form();
  const QVariantList all = await(c->getPharmacyName(QString()));
  QCOMPARE(all.size(), 2);
  // The count covers everything since the form was opened. It stays at 1 after the search for
  // "Noor" too, because that search filters the cached list.
  QCOMPARE(f.backend.count(kPharmacies), 1);
  const QVariantList found = await(c->getPharmacyName("Noor"));
  QCOMPARE(found.size(), 1);
  QCOMPARE(found[0].toMap().value("id").toString(), QStringLiteral("17"));
  QCOMPARE(f.backend.count(kPharmacies), 1);
  // The reload button asks again, showing its waiting view meanwhile.
  f.backend.script(kPharmacies, [] {
    ScriptedReply reply = ScriptedReply::json(R"({"status":"success","data":[]})");
    // The delay keeps the request open long enough for the waiting view to be seen; an immediate
    // reply could remove it before the first look.
    reply.delayMs = 300;
    return reply;
  }());
  // The task starts running here and is awaited only further down, so the test can look at the
  // form in between. It cannot be copied, hence the move into await().
  QCoro::Task<> reload = c->updatePharmacyFunction();
  QTRY_VERIFY(f.find("pharmacyLoading"));
  await(std::move(reload));
  QVERIFY(!c->isLoadingPharmacies);
  // The menu comes back even though the reply held no pharmacies.
  QTRY_VERIFY(f.find("pharmacyMenu"));
  // The reload goes past the cache, which the searches above did not.
  QCOMPARE(f.backend.count(kPharmacies), 2);
}

void TestInvoiceForm::submitChecks_data() {
  QTest::addColumn<QString>("missing");
  QTest::addColumn<QString>("message");
  // The first column names the one input to leave out; submitChecks() fills in the rest, with two
  // exceptions that test the order of the checks.
  QTest::newRow("a row without its quantity") << "qty"
                                              << "Please fill all required fields";
  QTest::newRow("no pharmacy") << "pharmacy"
                               << "Please Fill the Requirements";
  QTest::newRow("no invoice number") << "number"
                                     << "Please Fill the Requirements";
  QTest::newRow("no percentage") << "percentage"
                                 << "Please Fill the Requirements";
  QTest::newRow("no rows") << "rows"
                           << "Please Select the Items";
  QTest::newRow("no pictures") << "pdf"
                               << "Please Upload an invoice image";
}

void TestInvoiceForm::submitChecks() {
  QFETCH(QString, missing);
  QFETCH(QString, message);
  InvoiceForm f;
  // The server would accept the invoice, so a check that let it through would show up in the count
  // of inserts below.
  f.backend.script(kInsert, ScriptedReply::json(kSuccess));
  QTemporaryDir folder;
  DurgStoreFormCon* c = f.form();
  if (missing != "pharmacy")
    QVERIFY(choose(f.find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar"));
  auto* stores = f.find<platform::SearchableMultiDropdown>("drugStoresMenu");
  stores->openMenu();
  QTRY_COMPARE(stores->shownItems().size(), 3);
  stores->tapRow(0);
  stores->confirm();
  // The "qty" case leaves the number out as well. The message is still the one for the rows, which
  // shows that they are checked before the main form.
  if (missing != "number" && missing != "qty") c->invoiceNumberControllers[0]->setText("1201");
  if (missing != "percentage") c->bouncePercentageController.setText("20");
  if (missing != "rows") {
    c->increment();
    QVERIFY(choose(f.find<platform::SearchableDropdownBase>("itemMenu"), "Velocor 10 mg"));
    if (missing != "qty") c->qtyControllers[0]->setText("10");
  }
  // The "pharmacy" case has no pictures either, yet it is told about the requirements: the fields
  // are checked before the pictures.
  if (missing != "pdf" && missing != "pharmacy") QVERIFY(f.attachPictures(folder));
  await(c->uploadBounce());
  QCOMPARE(lastTold(f), message);
  QCOMPARE(f.backend.count(kInsert), 0);
  if (missing == "qty") {
    // The row shows its own message; the main form is not checked at all then.
    QCOMPARE(f.find<QWidget>("qtyField")->findChild<QLabel*>("fieldError")->text(),
             QStringLiteral("Please Enter The Qty"));
    // The number is missing too, but its field shows no error, because the checks stopped at the
    // rows.
    QCOMPARE(f.find<QWidget>("invoiceNumberField")->findChild<QLabel*>("fieldError")->text(), QString());
  }
}

void TestInvoiceForm::dateRangeOffersTheInvoiceYears() {
  InvoiceForm f;
  QVERIFY(f.ready);
  QVERIFY(choose(f.find<platform::SearchableDropdownBase>("invoiceTypeMenu"), "List of Invoices"));
  chooseTheInvoiceYears(f, "dateRangeField");
  // A failed check inside the helper returns only from the helper, so the test has to stop itself
  // here.
  if (QTest::currentTestFailed()) return;
  QCOMPARE(f.form()->dateRangeController.text(), QStringLiteral("2025-01-01 To 2030-01-01"));
}

void TestInvoiceForm::countAndPictureReadInBothThemes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// The number of items fits its box whole, also once the window has been made narrow and wide
// again, and "No image selected." reads on the page in both themes.
void TestInvoiceForm::countAndPictureReadInBothThemes() {
  QFETCH(bool, dark);
  InvoiceForm f(dark);
  QVERIFY(f.ready);
  DurgStoreFormCon* c = f.form();
  // Starts from the rows that are already there and goes up to 12, so that the box has to hold two
  // digits.
  for (int i = c->itemCount(); i < 12; ++i) c->increment();
  auto* count = f.find<QLineEdit>("itemCountBox");
  QTRY_COMPARE(count->text(), QStringLiteral("12"));
  f.app->window().resize(360, 700);
  QTRY_COMPARE(f.app->window().width(), 360);
  // Without this the two changes of size could fall into one layout, and the narrow width would
  // never be applied.
  QVERIFY(runPosted());  // laid out at that width
  f.app->window().resize(1000, 700);
  QTRY_COMPARE(f.app->window().width(), 1000);
  f.waitForShownPage();
  // Compares the width of the drawn text with the room inside the box, since text() returns "12"
  // even when a digit is cut off.
  QVERIFY2(count->fontMetrics().horizontalAdvance(count->text()) <= textRoom(count),
           qPrintable(QStringLiteral("%1 wide in %2")
                          .arg(count->fontMetrics().horizontalAdvance(count->text()))
                          .arg(textRoom(count))));
  QVERIFY(readability(count) >= 4.5);

  auto* none = f.find<QLabel>("noPicture");
  QVERIFY(none);
  // The label can lie below the visible part of the form; it is scrolled into view so that the
  // saved picture shows it.
  f.page()->findChild<QScrollArea*>()->ensureWidgetVisible(none);
  QTRY_VERIFY(none->isVisible());
  // Each theme has its own file name, so the second run does not overwrite the first. The picture
  // is saved before the last check and is there to look at when that one fails.
  QVERIFY(
      f.app->window().grab().save(picturePath(dark ? "invoice-form-dark.png" : "invoice-form-light.png")));
  QVERIFY2(readability(none) >= 4.5, qPrintable(QString::number(readability(none))));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc makes for it has to be
// included here, after the class.
QTEST_MAIN(TestInvoiceForm)
#include "tst_invoice_form.moc"
