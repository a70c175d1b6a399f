// Exporting 10,000 detailed invoice rows to a workbook, against writing the same cells with a bare
// libxlsxwriter loop (no formats, no widths kept). Peak memory: run each with --benchmark_filter
// under /usr/bin/time -f %M.
#include "control/drug_store/invoice_workbook.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {
// Each value depends on the index alone, so both benchmarks write the same rows: row 349 gets
// pharmacy 49, drug 29, quantity 49 and bounce 6. Pharmacy and drug names repeat after 300 and 40
// rows, while the drugstore name differs in every row.
QList<ExportModel> rows(int count) {
  QList<ExportModel> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    ExportModel row;
    row.invoiceId = 1000 + i;
    row.pharmacyName = QStringLiteral("صيدلية النور %1").arg(i % 300);
    row.name = QStringLiteral("Velocor %1 mg").arg(i % 40);
    row.quantity = i % 50;
    row.bounce = i % 7;
    row.alternative = QString();
    row.pharmacyRegion = QStringLiteral("العشار");
    row.pharmacyZone = QStringLiteral("البصرة");
    row.pharmacyNo = QStringLiteral("07701234567");
    row.pharmacyAdress = QStringLiteral("البصرة / العشار / قرب المستشفى الجمهوري");
    row.invoiceDrugstoreName = QStringLiteral("مذخر الخليج-%1").arg(i);
    row.invoiceApprove1 = QStringLiteral("Approved By - Omar Hadi");
    row.invoiceApprove2 = QStringLiteral("Pending");
    list << row;
  }
  return list;
}

// The rows and the folder are made before the loop, so only the export is timed; each iteration
// writes to the same path.
void exportWorkbook(benchmark::State& state) {
  const QList<ExportModel> data = rows(int(state.range(0)));
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("Invoices.xlsx");
  for (auto _ : state) writeInvoicesWorkbook(path, "2026-12-01 To 2026-12-15", data);
}
BENCHMARK(exportWorkbook)->Arg(10000)->Unit(benchmark::kMillisecond);

void bareLoop(benchmark::State& state) {
  const QList<ExportModel> data = rows(int(state.range(0)));
  QTemporaryDir folder;
  // Held in a named array because the pointer passed to workbook_new on each iteration must not
  // outlive its bytes.
  const QByteArray path = QDir(folder.path()).filePath("bare.xlsx").toUtf8();
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Rows count from zero, so the data starts on the sheet's third row; 10,000 records fill
    // indexes 2 to 10001.
    lxw_row_t r = 2;
    for (const ExportModel& row : data) {
      // An absent value becomes an empty string, and the temporary UTF-8 bytes live until the
      // write call returns.
      const auto text = [&](lxw_col_t c, const std::optional<QString>& v) {
        worksheet_write_string(sheet, r, c, v.value_or(QString()).toUtf8().constData(), nullptr);
      };
      worksheet_write_number(sheet, r, 0, double(row.invoiceId.value_or(0)), nullptr);
      text(1, row.pharmacyName);
      text(2, row.name);
      worksheet_write_number(sheet, r, 3, double(row.quantity.value_or(0)), nullptr);
      worksheet_write_number(sheet, r, 4, double(row.bounce.value_or(0)), nullptr);
      text(5, row.alternative);
      text(6, row.pharmacyRegion);
      text(7, row.pharmacyZone);
      text(8, row.pharmacyNo);
      text(9, row.pharmacyAdress);
      text(10, row.invoiceDrugstoreName);
      text(11, row.invoiceApprove1);
      text(12, row.invoiceApprove2);
      ++r;
    }
    // Closing assembles and saves the file and frees the workbook with its sheet, so this cost
    // belongs inside the timed loop.
    workbook_close(book);
  }
}
BENCHMARK(bareLoop)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
