#pragma once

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
};

struct DrugStoreInvoices {
  QList<DemoInvoice> list;
};

}  // namespace demo
