// The invoice check: what each mode sends, the verdicts, and the cards of a processed invoice.
#include "drug_store_fixture.h"
#include "test_await.h"

#include "control/drug_store/check_invoice_con.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/widgets/card_list.h"

using namespace drug_store_testing;

namespace {
const char* kCheck = "/API2/drug_store/new_check_invoice.php";

// Builds a success body with ids counting up from 300: invoices(3) gives 300, 301 and 302, with
// images invoice_300.pdf to invoice_302.pdf. Zero still yields a "data" array, only empty, which
// the "empty list" row depends on.
QByteArray invoices(int count) {
  QJsonArray rows;
  for (int i = 0; i < count; ++i)
    rows.append(QJsonObject{{"invoice_id", 300 + i},
                            {"invoice_pharmacy", "Al Noor"},
                            {"invoice_drugstore_name", "مذخر الخليج-1001"},
                            {"invoice_items", "Velocor 10 mg - 10"},
                            {"invoice_general_bounce", 10},
                            {"invoice_by", "Sara Ali"},
                            {"invoice_notes", ""},
                            {"invoice_approve1", "Pending"},
                            {"invoice_approve2", "Pending"},
                            {"invoice_image", QStringLiteral("invoice_%1.pdf").arg(300 + i)}});
  return QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson();
}

// Opens the check page against a scripted backend. The store reply is scripted before the pages
// open, so a fetch made while opening already finds its answer.
struct Check : ScreenFixture {
  Check() : ScreenFixture(options()) {
    backend.script(kDrugStores,
                   ScriptedReply::json(
                       R"({"status":"success","data":[)"
                       R"({"drugstore_id":7,"drugstore_name":"مذخر الخليج","drugstore_zone":"البصرة"}]})"));
    openAlone("/DrugStoreHome");
    open("/CheckInvoiceView");
    // QVERIFY can't fail a test from inside a constructor, so the outcome of the wait is kept
    // here. Tests verify it before anything else, because check() may still be null when the wait
    // times out.
    ready = QTest::qWaitFor([this] { return check() && find("checkInvoice"); });
  }
  // Static because it runs as the argument to the base constructor, before any member of Check
  // exists.
  static Options options() {
    Options options = InvoiceForm::options();
    options.pages.removeAll("/CheckInvoiceView");
    return options;
  }
  bool ready = false;
  CheckInvoiceCon* check() const { return controller<CheckInvoiceCon>(); }
  // Looked up afresh on each call, so it is null as long as the page holds no such list;
  // shownCards() turns that into 0.
  platform::CardList* cards() const { return page()->findChild<platform::CardList*>("checkInvoiceCards"); }
  // The cards the page shows: each built in turn as the page scrolls to it.
  int shownCards() const { return cards() && cards()->isVisible() ? cards()->count() : 0; }
  // Adds up the descendants called `name` over the shown cards. With no visible list the loop
  // never runs, so cards() isn't dereferenced when null. Rows that give no widget, or one not
  // named invoiceCard, add nothing.
  int shownWith(const QString& name) const {
    int found = 0;
    for (int row = 0; row < shownCards(); ++row)
      if (QWidget* card = cards()->showRow(row); card && card->objectName() == u"invoiceCard")
        found += int(card->findChildren<QWidget*>(name).size());
    return found;
  }
};
}  // namespace

// QtTest calls each `_data` slot before the test of the same name and runs that test once per row.
// Every run builds its own Check, so scripted replies and typed text don't carry over.
class TestCheckInvoice : public QObject {
  Q_OBJECT
 private slots:
  void startsByNumber();
  void numberModeOnTheWire_data();
  void numberModeOnTheWire();
  void idModeOnTheWire();
  void verdicts_data();
  void verdicts();
  void failureHidesEarlierCards();
  void switchingModeEmptiesTheFields();
  void drugStoresFromTheCache();
};

void TestCheckInvoice::startsByNumber() {
  Check f;
  QVERIFY(f.ready);
  QCOMPARE(f.check()->searchBy, QStringLiteral("Invoice No."));
  QVERIFY(f.find("checkDrugStoreMenu"));
  QVERIFY(f.find("checkInvoiceNumberField"));
  QVERIFY(!f.find("checkInvoiceIdField"));
  QVERIFY(f.check()->responseText.isEmpty());
  headedByPicture(f, "checkPicture", "checkModeMenu");
}

void TestCheckInvoice::numberModeOnTheWire_data() {
  QTest::addColumn<QString>("store");
  QTest::addColumn<QString>("number");
  QTest::addColumn<QString>("query");
  // Only the outer spaces go: the double space inside the name survives, and the hyphen joins the
  // two trimmed parts.
  QTest::newRow("spaces around both") << "  مذخر  الخليج "
                                      << " 1001  "
                                      << "مذخر  الخليج-1001";
  // Two empty fields still send a request, its query being the bare hyphen.
  QTest::newRow("nothing chosen") << ""
                                  << ""
                                  << "-";
}

void TestCheckInvoice::numberModeOnTheWire() {
  QFETCH(QString, store);
  QFETCH(QString, number);
  QFETCH(QString, query);
  Check f;
  QVERIFY(f.ready);
  f.backend.script(kCheck, ScriptedReply::json(invoices(1)));
  f.check()->drugStore.setText(store);
  f.check()->invoiceNumber.setText(number);
  await(f.check()->checkInvoice());
  // The whole field set is compared, so an invoiceID slipping into number mode would fail here
  // too.
  QCOMPARE(f.backend.requestsTo(kCheck).first().fields,
           (Fields{{"dbName", "drug_store"}, {"searchBy", "Invoice No."}, {"query", query}}));
}

void TestCheckInvoice::idModeOnTheWire() {
  Check f;
  QVERIFY(f.ready);
  f.backend.script(kCheck, ScriptedReply::json(invoices(1)));
  f.check()->updateForm("Invoice ID");
  QTRY_VERIFY(f.find("checkInvoiceIdField"));
  // The named widget wraps the real line edit. Typing goes through insert(), which validates its
  // result, whereas setText() would bypass the validator.
  auto* edit = f.find("checkInvoiceIdField")->findChild<QLineEdit*>();
  QVERIFY(edit);
  edit->insert(QStringLiteral("٣٠٠"));  // Arabic-Indic digits become 0-9
  edit->insert(QStringLiteral("a"));    // letters are refused
  QCOMPARE(f.check()->invoiceId.text(), QStringLiteral("300"));
  await(f.check()->checkInvoice());
  QCOMPARE(f.backend.requestsTo(kCheck).first().fields,
           (Fields{{"dbName", "drug_store"}, {"searchBy", "Invoice ID"}, {"invoiceID", "300"}}));
}

void TestCheckInvoice::verdicts_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("found");
  QTest::addColumn<int>("cards");
  QTest::newRow("one invoice") << invoices(1) << 200 << true << 1;
  QTest::newRow("several") << invoices(3) << 200 << true << 3;
  // An empty list found nothing: it is no processed invoice.
  QTest::newRow("empty list") << invoices(0) << 200 << false << 0;
  QTest::newRow("status fail") << QByteArray(R"({"status":"fail"})") << 200 << false << 0;
  // Same body as the row above, so only the HTTP status differs.
  QTest::newRow("http 404") << QByteArray(R"({"status":"fail"})") << 404 << false << 0;
  QTest::newRow("not json") << QByteArray("<html>") << 200 << false << 0;
}

void TestCheckInvoice::verdicts() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  QFETCH(bool, found);
  QFETCH(int, cards);
  Check f;
  QVERIFY(f.ready);
  f.backend.script(kCheck, ScriptedReply::json(body, status));
  await(f.check()->checkInvoice());
  QCOMPARE(f.check()->isFound, found);
  QCOMPARE(f.check()->responseText, found ? QStringLiteral("This invoice has already been processed.")
                                          : QStringLiteral("This invoice is not supported"));
  QCOMPARE(f.check()->responseColor, QColor::fromRgba(found ? 0xFF4CAF50 : 0xFFF44336));
  QTRY_COMPARE(f.find<QLabel>("checkVerdictText")->text(), f.check()->responseText);
  // Wait for the count to settle first: shownWith() on the next line reads the cards once, without
  // retrying.
  QTRY_COMPARE(f.shownCards(), cards);
  QCOMPARE(f.shownWith("viewInvoicePdf"), cards);
  // The rows carry "Pending" approvals, yet this page must offer no approve button.
  QVERIFY(!f.page()->findChild<QPushButton*>("approveInvoice"));
}

void TestCheckInvoice::failureHidesEarlierCards() {
  Check f;
  QVERIFY(f.ready);
  // The replies are used in order: the first check finds two invoices, the second fails.
  f.backend.scriptSequence(kCheck,
                           {ScriptedReply::json(invoices(2)), ScriptedReply::json(R"({"status":"fail"})")});
  await(f.check()->checkInvoice());
  QTRY_COMPARE(f.shownCards(), 2);
  await(f.check()->checkInvoice());
  QTRY_COMPARE(f.shownCards(), 0);
  QCOMPARE(f.check()->invoices.size(), 2);  // kept, not shown
}

void TestCheckInvoice::switchingModeEmptiesTheFields() {
  Check f;
  QVERIFY(f.ready);
  f.backend.script(kCheck, ScriptedReply::json(invoices(1)));
  f.check()->drugStore.setText("مذخر الخليج");
  f.check()->invoiceNumber.setText("1001");
  await(f.check()->checkInvoice());
  // Switching mode clears the inputs only; the verdict and its card stay, as the last two checks
  // show.
  f.check()->updateForm("Invoice ID");
  QVERIFY(f.check()->drugStore.text().isEmpty());
  QVERIFY(f.check()->invoiceNumber.text().isEmpty());
  QVERIFY(f.check()->isFound);
  QTRY_COMPARE(f.shownCards(), 1);
}

void TestCheckInvoice::drugStoresFromTheCache() {
  Check f;
  QVERIFY(f.ready);
  QCOMPARE(await(f.check()->getDrugStoreName("الخليج")).size(), 1);
  QCOMPARE(await(f.check()->getDrugStoreName("الفرات")).size(), 0);
  // The count covers opening the pages as well as both lookups, the one without a match included.
  QCOMPARE(f.backend.count(kDrugStores), 1);  // fetched once, then read from the box
}

QTEST_MAIN(TestCheckInvoice)
#include "tst_check_invoice.moc"
