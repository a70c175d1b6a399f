#pragma once

#include "model/class/export_model.h"

#include <QList>
#include <QString>

// The invoice export as a workbook at `path`: B1 "Date From: " and C1 "Date To: " with the two
// days of `dateText` ("<first> To <last>"), the headers in row 2 (bold, 12, on the accent, centred,
// bordered) and one bordered row per record from row 3, the columns A to M fitted to their content.
// The detail form writes the invoice id, quantity and bounce as numbers (0 when missing) and the
// rest as texts; the summary form writes texts only. Throws AppException when it cannot be written.
void writeInvoicesWorkbook(const QString& path, const QString& dateText, const QList<ExportModel>& rows);
void writeInvoicesWorkbook(const QString& path, const QString& dateText,
                           const QList<SummaryExportModel>& rows);
