#pragma once

#include "model/class/export_model.h"

#include <QList>
#include <QString>

#include <variant>

// The invoice export as a workbook at `path`: B1 "Date From: " and C1 "Date To: " with the two
// days of `dateText` ("<first> To <last>"), the headers in row 2 (bold, 12, on the accent, centred,
// bordered) and one bordered row per record from row 3, the columns A to M fitted to their content.
// The detail form writes the invoice id, quantity and bounce as numbers (0 when missing) and the
// rest as texts; the summary form writes texts only. Throws AppException when it cannot be written.
void writeInvoicesWorkbook(const QString& path, const QString& dateText, const QList<ExportModel>& rows);
void writeInvoicesWorkbook(const QString& path, const QString& dateText,
                           const QList<SummaryExportModel>& rows);

// The rows of one export, in the form that was asked for.
using InvoiceRows = std::variant<QList<ExportModel>, QList<SummaryExportModel>>;

// The export's workbook at `path`, in the form of `rows`: written whole under `path` + ".part",
// then put in the place of whatever file stood at `path` in one step, so that an open copy is never
// half-written and an earlier workbook stays until the new one is whole. Throws AppException when
// it cannot be written or put in place, and then leaves no partial file behind. Touches nothing but
// its arguments and the files: it runs on a worker.
void saveInvoicesWorkbook(const QString& path, const QString& dateText, const InvoiceRows& rows);
