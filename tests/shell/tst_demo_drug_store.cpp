// The drug-store work against the demo backend: a representative uploads an invoice that was
// uploaded before and sends it again as additional support; a manager registers a pharmacy.
#include "demo_backend.h"
#include "drug_store_fixture.h"
#include "features/drug_store.h"
#include "test_await.h"

#include "control/drug_store/check_invoice_con.h"
#include "control/drug_store/export_con.h"
#include "control/drug_store/invoices_con.h"
#include "control/drug_store/pharmacy_form_con.h"

#include "platform/tasks/spawn.h"

#include <QTest>

using namespace drug_store_testing;

namespace {
// Builds the options that start the app already signed in: its requests and time lookups go to the
// given backend, and the preferences hold the session of the user found by email. The email must
// belong to a demo user, because the lookup result is dereferenced directly. The id and rule are
// stored as strings, not numbers.
AppFixture::Options signedInAs(const demo::DemoBackend& backend, const QString& email) {
  const demo::DemoUser* user = backend.data().userByEmail(email);
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  options.config.timeServer = QStringLiteral("127.0.0.1");
  options.config.timePort = backend.timePort();
  options.preferences = {{"logedIn", true},
                         {"id", QString::number(user->id)},
                         {"username", user->name},
                         {"company", "zorv"},
                         {"zone", user->zone},
                         {"rule", QString::number(user->rule)},
                         {"position", user->position},
                         {"topicList", QStringList{"zorv"}}};
  return options;
}

// Searches the page that is current at the moment of the call, so call it again after navigation
// instead of keeping the pointer. The result is null when there is no page, or when no child has
// both this object name and type T, which lets QTRY_VERIFY poll it until a widget appears.
template <class T = QWidget>
T* onPage(AppFixture& app, const char* name) {
  QWidget* page = app.router().currentPage();
  return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
}  // namespace

// Each test slot builds its own backend and app, so an invoice or pharmacy added by one test is
// not seen by the next. Qt Test does not run the slot ending in _data as a test; it supplies rows
// to the slot of the same name.
class TestDemoDrugStore : public QObject {
  Q_OBJECT
 private slots:
  void invoiceSentAgainAsAdditionalSupport();
  void managerRegistersAPharmacy();
  void supervisorApprovesAndOpensAnInvoice();
  void representativeChecksAnInvoice();
  void supervisorExportsTheWeek_data();
  void supervisorExportsTheWeek();
};

void TestDemoDrugStore::invoiceSentAgainAsAdditionalSupport() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  // Declared after the backend so that it is destroyed first and the server outlives the app that
  // talks to it.
  AppFixture app(signedInAs(backend, "rep@zorv.demo"));
  AppProbe probe(app.host());
  app.router().offAllNamed("/DrugStoreHome");
  // Navigation is started without being awaited, so the next line polls the registry until the
  // form's controller has been registered.
  platform::spawn("opening the invoice form", app.router().toNamed("/DrugStoreFormView"));
  QTRY_VERIFY(app.host().registry().find<DurgStoreFormCon>());
  DurgStoreFormCon* form = app.host().registry().find<DurgStoreFormCon>();
  // The product list may arrive after the controller exists; without this wait, first() below
  // could run on an empty list.
  QTRY_VERIFY(!form->productNames.isEmpty());

  const QVariantList pharmacies = await(form->getPharmacyName(QString()));
  QVERIFY(!pharmacies.isEmpty());
  const QVariantMap pharmacy = pharmacies.first().toMap();
  QVERIFY(choose(onPage<platform::SearchableDropdownBase>(app, "pharmacyMenu"),
                 pharmacy.value("name").toString() + " - " + pharmacy.value("region").toString()));
  // A choice in this multi-select menu is followed by confirm(). One confirmed store must give
  // exactly one invoice number field, which makes index 0 valid below.
  auto* stores = onPage<platform::SearchableMultiDropdown>(app, "drugStoresMenu");
  QVERIFY(choose(stores, QStringLiteral("مذخر الخليج - البصرة")));
  stores->confirm();
  QCOMPARE(form->invoiceNumberControllers.size(), 1);
  form->invoiceNumberControllers[0]->setText("1001");
  form->bouncePercentageController.setText("10");
  form->increment();
  QVERIFY(choose(onPage<platform::SearchableDropdownBase>(app, "itemMenu"), form->productNames.first()));
  form->qtyControllers[0]->setText("20");

  // The folder is deleted when this object goes out of scope, so it has to stay alive until the
  // pictures have been converted.
  QTemporaryDir folder;
  const QStringList photos = InvoiceForm::pictures(folder, {{300, 400}, {400, 300}});
  // Stands in for the system file picker and answers at once with the two pictures. The paths are
  // captured by value, so the handler does not depend on the local list.
  app.testEngine().channels().setHandler(
      engine::plugin_channels::kFilePicker,
      [photos](const QString&, const QVariant&, const engine::ChannelReply& reply) {
        reply.success(QVariantList{QVariantMap{{"path", photos[0]}}, QVariantMap{{"path", photos[1]}}});
      });
  await(form->pickImagesAndConvertToPdf());
  QTRY_VERIFY(form->pdfFile && !form->isConverting);

  // Counted before the first upload attempt, so the later check for one extra invoice covers both
  // attempts together: if the duplicate attempt also stored a row, the total would be two higher
  // and the test would fail.
  const qsizetype before = backend.state<demo::DrugStoreInvoices>().list.size();
  await(form->uploadBounce());
  QTRY_COMPARE(probe.topDialogTitle(), QStringLiteral("Already Supported"));
  // The box is ticked before the button is pressed, since the press is what sends the invoice
  // again.
  probe.topDialog()->content->findChild<QCheckBox*>("dialogCheck")->setChecked(true);
  QVERIFY(probe.pressDialogButton("dialogRightButton"));
  QTRY_COMPARE_WITH_TIMEOUT(probe.topDialogTitle(), QStringLiteral("Success"), 10000);

  const QList<demo::DemoInvoice>& invoices = backend.state<demo::DrugStoreInvoices>().list;
  QCOMPARE(invoices.size(), before + 1);
  // The stored text joins the chosen store, without its region, to the typed number: "مذخر الخليج"
  // and 1001 give "مذخر الخليج-1001". The notes repeat it with the additional support label.
  QCOMPARE(invoices.last().drugStores, QStringLiteral("مذخر الخليج-1001"));
  QCOMPARE(invoices.last().notes, QStringLiteral("مذخر الخليج-1001 :دعم اضافي"));
  QVERIFY(invoices.last().pdfBytes > 0);
  QCOMPARE(app.router().stackNames().first(), QStringLiteral("/DrugStoreHome"));
}

void TestDemoDrugStore::managerRegistersAPharmacy() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  AppFixture app(signedInAs(backend, "manager@zorv.demo"));
  AppProbe probe(app.host());
  app.router().offAllNamed("/DrugStoreHome");
  platform::spawn("opening the pharmacy form", app.router().toNamed("/PharmacyFormView"));
  QTRY_VERIFY(app.host().registry().find<PharmacyFormCon>());
  PharmacyFormCon* form = app.host().registry().find<PharmacyFormCon>();
  const qsizetype before = backend.data().pharmacies.size();
  form->name.setText(QStringLiteral("النهرين"));
  QVERIFY(
      choose(onPage<platform::SearchableDropdownBase>(app, "pharmacyZoneMenu"), QStringLiteral("البصرة")));
  // Regions are requested after the zone has been chosen. The region menu is then polled for, as
  // it may not be on the page yet.
  const QVariantList regions = await(form->getRegionData(QString()));
  QVERIFY(!regions.isEmpty());
  QTRY_VERIFY(onPage(app, "pharmacyRegionMenu"));
  QVERIFY(choose(onPage<platform::SearchableDropdownBase>(app, "pharmacyRegionMenu"),
                 regions.first().toMap().value("region").toString()));
  form->phone.setText("07801234567");
  form->address.setText("قرب الجسر");
  await(form->insertPharmacy());
  // Read without polling, so the dialog must already be open when insertPharmacy() finishes.
  QCOMPARE(probe.topDialog()->title, QStringLiteral("Success"));
  QCOMPARE(backend.data().pharmacies.size(), before + 1);
  QCOMPARE(backend.data().pharmacies.last().name, QStringLiteral("النهرين"));
  QCOMPARE(app.router().stackNames().first(), QStringLiteral("/DrugStoreHome"));
}

void TestDemoDrugStore::supervisorApprovesAndOpensAnInvoice() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  AppFixture app(signedInAs(backend, "supervisor@zorv.demo"));
  AppProbe probe(app.host());
  app.router().offAllNamed("/DrugStoreHome");
  platform::spawn("opening the invoice list", app.router().toNamed("/InvoicesView"));
  QTRY_VERIFY(app.host().registry().find<InvoicesCon>());
  InvoicesCon* list = app.host().registry().find<InvoicesCon>();
  QTRY_VERIFY(list->statusRequest == StatusRequest::success);
  QVERIFY(!list->invoices.isEmpty());
  const auto pending =
      std::find_if(list->invoices.cbegin(), list->invoices.cend(),
                   [list](const InvoicesModel& invoice) { return list->visibleApprov(invoice); });
  QVERIFY(pending != list->invoices.cend());
  // The id and image name are copied before approving, because pending points into the
  // controller's list and would dangle if approval reloaded it.
  const QString id = pending->idText();
  const QString image = *pending->invoiceImage;
  await(list->approveFunction(id));
  // Looks at the backend's own record, not the controller's list. The flag stays false if no
  // invoice has this id, so a missing record fails the test too.
  bool approved = false;
  for (const demo::DemoInvoice& invoice : backend.state<demo::DrugStoreInvoices>().list)
    if (QString::number(invoice.id) == id) approved = invoice.approve1.startsWith("Approved By - ");
  QVERIFY(approved);

  // Shared with the handler, which can outlive this local variable because the app is destroyed
  // after it.
  auto opened = std::make_shared<QStringList>();
  app.testEngine().channels().setHandler(
      engine::plugin_channels::kOpenFile,
      [opened](const QString&, const QVariant& arguments, const engine::ChannelReply& reply) {
        *opened << arguments.toMap().value("path").toString();
        reply.success(QVariantMap{{"type", "done"}});
      });
  await(list->downloadAndOpenFile(image));
  QCOMPARE(opened->size(), 1);
  QFile pdf(opened->first());
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  QVERIFY(pdf.readAll().startsWith("%PDF-"));
}

void TestDemoDrugStore::representativeChecksAnInvoice() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  AppFixture app(signedInAs(backend, "rep@zorv.demo"));
  AppProbe probe(app.host());
  app.router().offAllNamed("/DrugStoreHome");
  platform::spawn("opening the invoice check", app.router().toNamed("/CheckInvoiceView"));
  QTRY_VERIFY(app.host().registry().find<CheckInvoiceCon>());
  CheckInvoiceCon* check = app.host().registry().find<CheckInvoiceCon>();
  QVERIFY(!await(check->getDrugStoreName(QStringLiteral("الخليج"))).isEmpty());
  check->drugStore.setText(QStringLiteral("مذخر الخليج"));
  check->invoiceNumber.setText("1001");
  await(check->checkInvoice());
  QVERIFY(check->isFound);
  QCOMPARE(check->invoices.size(), 1);
  // Reuses the same controller, so this also proves that a failed search resets isFound after an
  // earlier match.
  check->invoiceNumber.setText("999999");
  await(check->checkInvoice());
  QVERIFY(!check->isFound);
}

// Runs the export test twice, once for each value of summary.
void TestDemoDrugStore::supervisorExportsTheWeek_data() {
  QTest::addColumn<bool>("summary");
  QTest::newRow("detail") << false;
  QTest::newRow("summary") << true;
}

void TestDemoDrugStore::supervisorExportsTheWeek() {
  QFETCH(bool, summary);
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  AppFixture app(signedInAs(backend, "supervisor@zorv.demo"));
  AppProbe probe(app.host());
  app.router().offAllNamed("/DrugStoreHome");
  platform::spawn("opening the export", app.router().toNamed("/ExportInvoicesView"));
  QTRY_VERIFY(app.host().registry().find<ExportCon>());
  ExportCon* exporter = app.host().registry().find<ExportCon>();
  // Taken from the backend's start time instead of the current clock, so the range follows the
  // demo server. A start on the 15th gives the 8th to the 15th.
  const QDate today = backend.startedAt().date();
  exporter->setDateRange(today.addDays(-7).toString("yyyy-MM-dd"), today.toString("yyyy-MM-dd"));
  QVERIFY(!await(exporter->getItemsData(QString())).isEmpty());
  // Set before generating, so that the export runs in the mode of the current row.
  exporter->summary.set(summary);
  auto opened = std::make_shared<QStringList>();
  app.testEngine().channels().setHandler(
      engine::plugin_channels::kOpenFile,
      [opened](const QString&, const QVariant& arguments, const engine::ChannelReply& reply) {
        *opened << arguments.toMap().value("path").toString();
        reply.success(QVariantMap{{"type", "done"}});
      });
  await(exporter->generateExcelFromApi());
  QCOMPARE(opened->size(), 1);
  QCOMPARE(exporter->progress.get(), 100.0);
}

QTEST_MAIN(TestDemoDrugStore)
#include "tst_demo_drug_store.moc"
