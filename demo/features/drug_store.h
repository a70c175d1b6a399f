#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The drug-store invoices: the uploads the client sent during the run and the pharmacies it
// registered (added to the firm's pharmacies, so the pickers offer them after a reload).
namespace demo {

// An invoice upload, single or a list, as received.
struct DemoInvoice {
  qint64 id = 0;
  bool list = false;
  QString timestamp;
  QString pharmacyId;
  QString pharmacy;
  QString drugStores;  // a single invoice: "<store>-<number>" entries joined by ", "
  QString drugStoreIds;
  QString dateRange;
  QString generalBounce;
  QString items;
  QString invoiceBy;
  QString invoiceById;
  QString notes;
  qint64 pdfBytes = 0;
  QByteArray pdf;
  QString approve1 = QStringLiteral("Pending");
  QString approve2 = QStringLiteral("Pending");

  // The file name of its PDF in the upload folder "drug_store".
  QString image() const { return QStringLiteral("invoice_%1.pdf").arg(id); }
};

struct DrugStoreInvoices {
  QList<DemoInvoice> list;
  QList<DemoInvoice> deleted;  // rejected ones: the real server deletes them
};

class DemoBackend;
namespace features {
// The invoice as the invoice lists return it.
QJsonObject invoiceRowOf(const DemoBackend& demo, const DemoInvoice& invoice);
}  // namespace features
// Serves the invoice's PDF at upload/drug_store/<its image name>.
void servePdf(DemoBackend& backend, const DemoInvoice& invoice);

}  // namespace demo
