/*
 * Builds the requests for the invoices, pharmacies, regions and items of the drug store pages.
 * Each function only fills in a script path, the fields and a database and returns the result;
 * sending it is the caller's part. Fields are appended in the order of the add calls, and values
 * go in as the caller gave them, without trimming or checks.
 */
#include "control/drug_store/drug_store_requests.h"

namespace drug_store_requests {

namespace {
const QString kDatabase = QStringLiteral("drug_store");

// An empty value is still appended, so the field is present with no text rather than left out.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}
}  // namespace

// The one request here with neither fields nor a named database.
ApiRequest products() { return {QStringLiteral("drug_store/get_items.php"), {}, std::nullopt}; }

// Carries "bypass_check" but no date range; insertInvoiceList takes the same upload and does the
// reverse.
ApiRequest insertInvoice(const InvoiceUpload& upload) {
  ApiRequest request{QStringLiteral("drug_store/insert_invoice.php"), {}, kDatabase};
  add(request, "timestamp", upload.timestamp);
  add(request, "pharmacyID", upload.pharmacyID);
  add(request, "pharmacy", upload.pharmacy);
  add(request, "drugstore_name", upload.drugstoreName);
  add(request, "drugstoreID", upload.drugstoreID);
  add(request, "general_bounce", upload.generalBounce);
  add(request, "items", upload.items);
  add(request, "invoice_by", upload.invoiceBy);
  add(request, "invoice_by_id", upload.invoiceById);
  add(request, "bypass_check", upload.bypassCheck);
  add(request, "addNotes", upload.addNotes);
  return request;
}

// Sends "dateRange" between the drug store's id and the general bounce. The upload's bypassCheck
// is not sent from here, so setting it has no effect on this request.
ApiRequest insertInvoiceList(const InvoiceUpload& upload) {
  ApiRequest request{QStringLiteral("drug_store/insert_invoice_list.php"), {}, kDatabase};
  add(request, "timestamp", upload.timestamp);
  add(request, "pharmacyID", upload.pharmacyID);
  add(request, "pharmacy", upload.pharmacy);
  add(request, "drugstore_name", upload.drugstoreName);
  add(request, "drugstoreID", upload.drugstoreID);
  add(request, "dateRange", upload.dateRange);
  add(request, "general_bounce", upload.generalBounce);
  add(request, "items", upload.items);
  add(request, "invoice_by", upload.invoiceBy);
  add(request, "invoice_by_id", upload.invoiceById);
  add(request, "addNotes", upload.addNotes);
  return request;
}

ApiRequest regionsOfZone(const QString& zone) {
  ApiRequest request{QStringLiteral("drug_store/get_all_region.php"), {}, kDatabase};
  add(request, "zone", zone);
  return request;
}

// The field names differ from the members: phone goes out as "pharmacyNo" and address as
// "pharmacyAdress", spelled just so.
ApiRequest insertPharmacy(const NewPharmacy& pharmacy) {
  ApiRequest request{QStringLiteral("drug_store/insert_pharmacy.php"), {}, kDatabase};
  add(request, "pharmacyName", pharmacy.name);
  add(request, "pharmacyRegion", pharmacy.region);
  add(request, "pharmacyZone", pharmacy.zone);
  add(request, "pharmacyNo", pharmacy.phone);
  add(request, "pharmacyAdress", pharmacy.address);
  return request;
}

// The presence of a zone chooses both the script and the fields. With none, the manager's script
// gets only offset and limit; an empty but present zone still counts as one and is sent. Offset 40
// and limit 20 go out as the texts "40" and "20".
ApiRequest invoicesPage(const std::optional<QString>& zone, int offset, int limit) {
  ApiRequest request{zone ? QStringLiteral("drug_store/invoices_data.php")
                          : QStringLiteral("drug_store/invoices_data_manager.php"),
                     {},
                     kDatabase};
  if (zone) add(request, "zone", *zone);
  add(request, "offset", QString::number(offset));
  add(request, "limit", QString::number(limit));
  return request;
}

// The flag picks the script and the field name together: true gives approve_manager.php with
// "approve2", false gives approve_supervisor.php with "approve1". The two choices must stay in
// step.
ApiRequest approveInvoice(bool second, const QString& invoiceID, const QString& approval) {
  ApiRequest request{second ? QStringLiteral("drug_store/approve_manager.php")
                            : QStringLiteral("drug_store/approve_supervisor.php"),
                     {},
                     kDatabase};
  add(request, "invoiceID", invoiceID);
  add(request, second ? "approve2" : "approve1", approval);
  return request;
}

ApiRequest refuseInvoice(const QString& invoiceID, const QString& imageName) {
  ApiRequest request{QStringLiteral("drug_store/refuse_invoice.php"), {}, kDatabase};
  add(request, "invoiceID", invoiceID);
  add(request, "imagename", imageName);
  return request;
}

// Shares its script with checkInvoiceById; "searchBy" tells the two apart, and the value's field
// is "query" here. CheckInvoiceCon joins store and number with a hyphen, so "Alpha" and "12"
// arrive as "Alpha-12".
ApiRequest checkInvoiceByNumber(const QString& query) {
  ApiRequest request{QStringLiteral("drug_store/new_check_invoice.php"), {}, kDatabase};
  add(request, "searchBy", QStringLiteral("Invoice No."));
  add(request, "query", query);
  return request;
}

// The mode text is written out here, apart from CheckInvoiceCon::byId, so changing that constant
// does not change what is sent.
ApiRequest checkInvoiceById(const QString& invoiceID) {
  ApiRequest request{QStringLiteral("drug_store/new_check_invoice.php"), {}, kDatabase};
  add(request, "searchBy", QStringLiteral("Invoice ID"));
  add(request, "invoiceID", invoiceID);
  return request;
}

// Sends the two dates alone, while regionsOfRange adds the zone after them.
ApiRequest itemsOfRange(const QString& startDate, const QString& endDate) {
  ApiRequest request{QStringLiteral("drug_store/get_items_according_zone.php"), {}, kDatabase};
  add(request, "startDate", startDate);
  add(request, "endDate", endDate);
  return request;
}

ApiRequest regionsOfRange(const QString& startDate, const QString& endDate, const QString& zone) {
  ApiRequest request{QStringLiteral("drug_store/get_region_according_zone.php"), {}, kDatabase};
  add(request, "startDate", startDate);
  add(request, "endDate", endDate);
  add(request, "zone", zone);
  return request;
}

}  // namespace drug_store_requests
