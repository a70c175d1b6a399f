// The drug-store invoices: the products with their prices, the invoice uploads (a PDF with the
// form's fields; a single invoice whose numbers were uploaded before is refused unless the client
// asks to bypass the check), the regions of a zone and the registration of pharmacies.
#include "features/drug_store.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QSet>

namespace demo::features {

namespace {
// Larger files are refused as the real server's upload limit does.
constexpr qint64 kMaxPdfBytes = 64LL * 1024 * 1024;
const QString kUploadedPrefix = QStringLiteral("The following invoices have already been uploaded: ");

// A product's price in dinars, the same on every start.
QString priceOf(int index) { return QString::number(1000 + 250 * ((index * 7) % 13)); }

// Why the PDF part cannot be kept; empty when it can.
QString pdfRefusal(const DemoBackend::Request& request) {
  const testing_support::RecordedPart* file = request.part(QStringLiteral("file"));
  if (!file || file->fileName.isEmpty()) return QStringLiteral("The invoice file is missing");
  if (!file->bytes.startsWith("%PDF-")) return QStringLiteral("The invoice file is not a PDF");
  if (file->bytes.size() > kMaxPdfBytes) return QStringLiteral("The invoice file is larger than 64 MB");
  return {};
}

DemoInvoice invoiceOf(const DemoBackend::Request& request, bool list) {
  const auto field = [&request](const char* name) { return request.field(QString::fromLatin1(name)); };
  DemoInvoice invoice;
  invoice.list = list;
  invoice.timestamp = field("timestamp");
  invoice.pharmacyId = field("pharmacyID");
  invoice.pharmacy = field("pharmacy");
  invoice.drugStores = field("drugstore_name");
  invoice.drugStoreIds = field("drugstoreID");
  invoice.dateRange = field("dateRange");
  invoice.generalBounce = field("general_bounce");
  invoice.items = field("items");
  invoice.invoiceBy = field("invoice_by");
  invoice.invoiceById = field("invoice_by_id");
  invoice.notes = field("addNotes");
  invoice.pdf = request.part(QStringLiteral("file"))->bytes;
  invoice.pdfBytes = invoice.pdf.size();
  return invoice;
}

// The "<store>-<number>" entries of `invoice` that an earlier single invoice named already.
QStringList uploadedBefore(const QList<DemoInvoice>& invoices, const DemoInvoice& invoice) {
  QSet<QString> seen;
  for (const DemoInvoice& earlier : invoices)
    if (!earlier.list)
      for (const QString& entry : joinedList(earlier.drugStores)) seen.insert(entry);
  QStringList again;
  for (const QString& entry : joinedList(invoice.drugStores))
    if (seen.contains(entry)) again << entry;
  return again;
}

testing_support::ScriptedReply refused(const QString& message, int status = 200) {
  return jsonReply({{QStringLiteral("status"), QStringLiteral("fail")}, {QStringLiteral("message"), message}},
                   status);
}
}  // namespace

void drug_store(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  // One invoice of the Basra drug stores was uploaded before, so that uploading it again shows the
  // "Already Supported" dialog and its retry.
  DemoInvoice earlier;
  earlier.id = 1;
  earlier.timestamp = backend.startedAt().addDays(-3).toString(kDateTimeFormat);
  earlier.pharmacyId = QStringLiteral("1");
  earlier.drugStores = QStringLiteral("مذخر الخليج-1001");
  earlier.drugStoreIds = QStringLiteral("6");
  backend.state<DrugStoreInvoices>().list.append(earlier);

  backend.on(QStringLiteral("drug_store/get_items.php"), kTenant, [demo](const DemoBackend::Request&) {
    QJsonArray rows;
    const QStringList& names = demo->data().products;
    for (int i = 0; i < names.size(); ++i)
      rows.append(
          QJsonObject{{QStringLiteral("pro_merg"), names.at(i)}, {QStringLiteral("pro_price"), priceOf(i)}});
    return success(rows);
  });

  const auto upload = [demo](bool list) {
    return [demo, list](const DemoBackend::Request& request) {
      const QString refusal = pdfRefusal(request);
      if (!refusal.isEmpty()) return refused(refusal, 400);
      QList<DemoInvoice>& invoices = demo->state<DrugStoreInvoices>().list;
      DemoInvoice invoice = invoiceOf(request, list);
      if (!list && request.field(QStringLiteral("bypass_check")) != QLatin1String("1")) {
        const QStringList again = uploadedBefore(invoices, invoice);
        if (!again.isEmpty()) return refused(kUploadedPrefix + again.join(QStringLiteral(", ")));
      }
      // Rejected invoices are deleted: their numbers are not given again.
      invoice.id = invoices.size() + demo->state<DrugStoreInvoices>().deleted.size() + 1;
      invoices.append(invoice);
      servePdf(*demo, invoice);
      return success();
    };
  };
  backend.on(QStringLiteral("drug_store/insert_invoice.php"), kDrugStoreDatabase, upload(false));
  backend.on(QStringLiteral("drug_store/insert_invoice_list.php"), kDrugStoreDatabase, upload(true));

  backend.on(QStringLiteral("drug_store/get_all_region.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               const QString zone = request.field(QStringLiteral("zone"));
               QStringList regions;
               for (const DemoPharmacy& pharmacy : demo->data().pharmacies)
                 if (pharmacy.zone == zone && !regions.contains(pharmacy.region)) regions << pharmacy.region;
               QJsonArray rows;
               for (const QString& region : regions)
                 rows.append(QJsonObject{{QStringLiteral("pharmacy_region"), region},
                                         {QStringLiteral("pharmacy_zone"), zone}});
               return success(rows);
             });

  backend.on(QStringLiteral("drug_store/insert_pharmacy.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               DemoPharmacy pharmacy;
               pharmacy.name = request.field(QStringLiteral("pharmacyName"));
               pharmacy.zone = request.field(QStringLiteral("pharmacyZone"));
               pharmacy.region = request.field(QStringLiteral("pharmacyRegion"));
               QList<DemoPharmacy>& pharmacies = demo->data().pharmacies;
               for (const DemoPharmacy& known : pharmacies)
                 if (known.name == pharmacy.name && known.zone == pharmacy.zone)
                   return refused(QStringLiteral("This pharmacy is already registered in this zone"));
               pharmacy.id = pharmacies.size() + 1;
               pharmacies.append(pharmacy);
               return success();
             });
}

}  // namespace demo::features
