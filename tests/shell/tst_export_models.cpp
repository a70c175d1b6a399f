// The rows of the invoice export as the backend sends them: every key optional, each read strictly
// by its type, so that one wrong row fails the export.
#include "model/class/export_model.h"

#include <QJsonDocument>
#include <QTest>

class TestExportModels : public QObject {
  Q_OBJECT
 private slots:
  void detailRow();
  void emptyDetailRow();
  void wrongTypeFailsTheRow_data();
  void wrongTypeFailsTheRow();
  void summaryRow();
};

namespace {
// Text that does not parse gives an empty object here, not an error, so a typo in a literal would
// read as a row without keys.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

void TestExportModels::detailRow() {
  const ExportModel row = ExportModel::fromJson(json(
      R"({"invoice_id":12,"invoice_timestamp":"2026-12-10 09:30:00","pharmacy_name":"صيدلية النور",)"
      R"("name":"Velocor 10 mg","quantity":20,"bounce":4,"alternative":null,"pharmacy_adress":"البصرة"})"));
  QCOMPARE(row.invoiceId, std::optional<qint64>(12));
  QCOMPARE(row.invoiceTimestamp->date(), QDate(2026, 12, 10));
  QCOMPARE(row.pharmacyName, std::optional<QString>("صيدلية النور"));
  QCOMPARE(row.quantity, std::optional<qint64>(20));
  QVERIFY(!row.alternative);
  const QJsonObject back = row.toJson();
  // The time of day is read but not written back: "2026-12-10 09:30:00" goes out as "2026-12-10".
  QCOMPARE(back.value("invoice_timestamp").toString(), QStringLiteral("2026-12-10"));
  // Eight keys went in and 29 come out, because toJson() writes absent values too.
  QCOMPARE(back.size(), 29);
  // value() gives undefined for a missing key, and isNull() is false for that, so this proves that
  // by_name is present and holds null.
  QVERIFY(back.value("by_name").isNull());
}

void TestExportModels::emptyDetailRow() {
  const ExportModel row = ExportModel::fromJson(QJsonObject());
  QCOMPARE(row, ExportModel());
}

void TestExportModels::wrongTypeFailsTheRow_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::newRow("quantity as text") << QByteArray(R"({"quantity":"20"})");
  QTest::newRow("fractional bounce") << QByteArray(R"({"bounce":2.5})");
  QTest::newRow("name as number") << QByteArray(R"({"name":7})");
  QTest::newRow("timestamp not a date") << QByteArray(R"({"invoice_timestamp":"yesterday"})");
  // The two models want opposite types: a detail row takes the number 20 and refuses "20", while a
  // summary total takes "120" and refuses 20. The "summary" key is there to tell the test which
  // model to call.
  QTest::newRow("summary total as number") << QByteArray(R"({"summary":true,"total_quantity":20})");
}

void TestExportModels::wrongTypeFailsTheRow() {
  QFETCH(QByteArray, row);
  const QJsonObject object = QJsonDocument::fromJson(row).object();
  if (object.contains("summary"))
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SummaryExportModel::fromJson(object));
  else
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ExportModel::fromJson(object));
}

void TestExportModels::summaryRow() {
  const SummaryExportModel row = SummaryExportModel::fromJson(
      json(R"({"name":"Velocor 10 mg","total_quantity":"120","total_bounce":null})"));
  QCOMPARE(row.name, std::optional<QString>("Velocor 10 mg"));
  QCOMPARE(row.totalQuantity, std::optional<QString>("120"));
  QVERIFY(!row.totalBounce);
  // Comparing whole objects also shows that the null total is written as null and that no further
  // key is added.
  QCOMPARE(row.toJson(), json(R"({"name":"Velocor 10 mg","total_quantity":"120","total_bounce":null})"));
}

QTEST_MAIN(TestExportModels)
#include "tst_export_models.moc"
