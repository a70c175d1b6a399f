/*
 * Lays out fetched invoices as a workbook and puts it in place as a finished file.
 * saveInvoicesWorkbook picks the overload of writeInvoicesWorkbook for the row type it is given,
 * lets it write under a temporary name, then renames the result. Both overloads keep the same
 * order of dates, headers, rows and finish, where the columns are fitted and the file is closed.
 * Errors travel as exceptions up to saveInvoicesWorkbook, which removes the partial file and
 * passes them on.
 */
#include "control/drug_store/invoice_workbook.h"

#include "model/class/app_exception.h"

#include "platform/tasks/step_trace.h"
#include "platform/workbook/workbook_writer.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <variant>

namespace {
using platform::CellFormat;
using platform::WorkbookWriter;

constexpr int kColumns = 13;  // A to M, fitted in both forms
// The writer counts rows from 0, so these are rows 2 and 3 of the sheet as a reader sees it; row 0
// holds the dates.
constexpr int kHeaderRow = 1;
constexpr int kFirstDataRow = 2;

int headerFormat(WorkbookWriter& writer) {
  CellFormat format;
  format.horizontal = Qt::AlignHCenter;
  format.verticalCenter = true;
  format.bold = true;
  format.fontSize = 12;
  format.background = QColor(QStringLiteral("#F1CCB3"));
  format.border = true;
  return writer.addFormat(format);
}

int dataFormat(WorkbookWriter& writer, Qt::Alignment horizontal) {
  CellFormat format;
  format.horizontal = horizontal;
  format.verticalCenter = true;
  format.border = true;
  return writer.addFormat(format);
}

void writeDates(WorkbookWriter& writer, const QString& dateText) {
  // "2024-03-01 To 2024-03-31" splits into two parts with a space left at the cut, hence the
  // trimming. value() gives an empty string for a part that is not there, so a text without "To"
  // leaves the second cell with its label alone.
  const QStringList parts = dateText.split(QStringLiteral("To"));
  writer.writeText(0, 1, QStringLiteral("Date From: ") + parts.value(0).trimmed());
  writer.writeText(0, 2, QStringLiteral("Date To: ") + parts.value(1).trimmed());
}

void writeHeaders(WorkbookWriter& writer, const QStringList& headers) {
  const int format = headerFormat(writer);
  for (int column = 0; column < headers.size(); ++column)
    writer.writeText(kHeaderRow, column, headers.at(column), format);
}

void finish(WorkbookWriter& writer) {
  // Fitting depends on the content, so it comes after the last row and before close. The summary
  // form fills just three of these columns.
  writer.autofit(0, kColumns - 1);
  QString error;
  if (!writer.close(&error)) throw AppException(QStringLiteral("the workbook was not written: ") + error);
}

QString text(const std::optional<QString>& value) { return value.value_or(QString()); }
// A missing number becomes 0. A double holds whole numbers exactly up to 2 to the power 53; a
// larger id could be rounded.
double number(const std::optional<qint64>& value) { return double(value.value_or(0)); }
}  // namespace

void writeInvoicesWorkbook(const QString& path, const QString& dateText, const QList<ExportModel>& rows) {
  WorkbookWriter writer(path);
  writeDates(writer, dateText);
  writeHeaders(
      writer,
      {QStringLiteral("Invoice ID"), QStringLiteral("Pharmacy Name"), QStringLiteral("Items"),
       QStringLiteral("Quantity"), QStringLiteral("Bounce"), QStringLiteral("Alternative"),
       QStringLiteral("Region"), QStringLiteral("Zone"), QStringLiteral("Ph. No."), QStringLiteral("Address"),
       QStringLiteral("Drug Store Name"), QStringLiteral("1st Approve"), QStringLiteral("2nd Approve")});
  const int centred = dataFormat(writer, Qt::AlignHCenter);
  const int left = dataFormat(writer, Qt::AlignLeft);
  const int right = dataFormat(writer, Qt::AlignRight);
  int row = kFirstDataRow;
  for (const ExportModel& record : rows) {
    using Cell = std::variant<double, QString>;
    // Position alone ties a value to its header, so the two lists must keep one order. A value
    // left out here would still compile: the last cell would then hold the variant's default, the
    // number 0.
    const Cell cells[kColumns] = {number(record.invoiceId),
                                  text(record.pharmacyName),
                                  text(record.name),
                                  number(record.quantity),
                                  number(record.bounce),
                                  text(record.alternative),
                                  text(record.pharmacyRegion),
                                  text(record.pharmacyZone),
                                  text(record.pharmacyNo),
                                  text(record.pharmacyAdress),
                                  text(record.invoiceDrugstoreName),
                                  text(record.invoiceApprove1),
                                  text(record.invoiceApprove2)};
    for (int column = 0; column < kColumns; ++column) {
      // Items go left, address and drug store name right, the rest centred. The numbers are
      // positions in the array above and must follow when a column is added.
      const int format = column == 2 ? left : (column == 9 || column == 10) ? right : centred;
      if (const double* value = std::get_if<double>(&cells[column]))
        writer.writeNumber(row, column, *value, format);
      else
        writer.writeText(row, column, std::get<QString>(cells[column]), format);
    }
    ++row;
  }
  finish(writer);
}

void writeInvoicesWorkbook(const QString& path, const QString& dateText,
                           const QList<SummaryExportModel>& rows) {
  WorkbookWriter writer(path);
  writeDates(writer, dateText);
  writeHeaders(writer,
               {QStringLiteral("Items"), QStringLiteral("Total Quantity"), QStringLiteral("Total Bounce")});
  const int centred = dataFormat(writer, Qt::AlignHCenter);
  const int left = dataFormat(writer, Qt::AlignLeft);
  int row = kFirstDataRow;
  for (const SummaryExportModel& record : rows) {
    writer.writeText(row, 0, text(record.name), left);
    // Totals arrive as texts and stay so; a missing one leaves the cell empty, not 0 as in the
    // detail form.
    writer.writeText(row, 1, text(record.totalQuantity), centred);
    writer.writeText(row, 2, text(record.totalBounce), centred);
    ++row;
  }
  finish(writer);
}

void saveInvoicesWorkbook(const QString& path, const QString& dateText, const InvoiceRows& rows) {
  const platform::StepTrace step("write the workbook");
  // The partial file lies in the target's own folder, because a rename can replace a file in one
  // step only within one file system.
  const QString partial = path + QStringLiteral(".part");
  QFile::remove(partial);  // one left by a run that ended while it wrote
  try {
    std::visit([&](const auto& list) { writeInvoicesWorkbook(partial, dateText, list); }, rows);
    // The system's rename replaces the file in its place in one step, where QFile::rename would
    // have the old one removed first (and lost, were the rename then to fail).
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
      throw AppException(QStringLiteral("the workbook could not be put in place: ") + qt_error_string(errno));
  } catch (...) {
    // A failure part of the way leaves a part of a workbook, which nothing would ever open.
    QFile::remove(partial);
    throw;
  }
}
