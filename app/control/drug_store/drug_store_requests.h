#pragma once

#include "control/crud/api_request.h"

#include <optional>

// The drug-store screens' calls of the backend, each with its fields in the order they are sent.
// All address the database "drug_store" but the product list, which is the tenant's.
namespace drug_store_requests {

// drug_store/get_items.php in the tenant's database: no fields. Rows of "pro_merg" (the product's
// name) and "pro_price" (its price, a decimal number as text).
ApiRequest products();

// An invoice upload, as both upload endpoints take it.
struct InvoiceUpload {
  QString timestamp;  // network time at the start of the submit
  QString pharmacyID;
  QString pharmacy;
  QString drugstoreName;  // a single invoice: every store's name, "-" and its number, joined by ", "
  QString drugstoreID;    // a single invoice: the stores' ids joined by ","
  QString dateRange;      // a list of invoices: the first day, " To ", the last day; or empty
  QString generalBounce;
  QString items;        // the items texts joined by ", "
  QString invoiceBy;    // the user's name
  QString invoiceById;  // the user's id
  QString bypassCheck;  // a single invoice: "1" to accept invoice numbers already uploaded
  QString addNotes;
};
// drug_store/insert_invoice.php: timestamp, pharmacyID, pharmacy, drugstore_name, drugstoreID,
// general_bounce, items, invoice_by, invoice_by_id, bypass_check, addNotes. The PDF goes with it.
ApiRequest insertInvoice(const InvoiceUpload& upload);
// drug_store/insert_invoice_list.php: timestamp, pharmacyID, pharmacy, drugstore_name, drugstoreID,
// dateRange, general_bounce, items, invoice_by, invoice_by_id, addNotes (never bypass_check).
ApiRequest insertInvoiceList(const InvoiceUpload& upload);

// drug_store/get_all_region.php: "zone". Rows of "pharmacy_region" and "pharmacy_zone".
ApiRequest regionsOfZone(const QString& zone);

// A pharmacy to register, as drug_store/insert_pharmacy.php takes it.
struct NewPharmacy {
  QString name;  // without surrounding spaces
  QString region;
  QString zone;
  QString phone;
  QString address;  // the zone, " / ", the region, " / " and the place it is near
};
// drug_store/insert_pharmacy.php: pharmacyName, pharmacyRegion, pharmacyZone, pharmacyNo,
// pharmacyAdress.
ApiRequest insertPharmacy(const NewPharmacy& pharmacy);

// A page of the invoice list: drug_store/invoices_data_manager.php with offset, limit for every zone
// (no `zone`), else drug_store/invoices_data.php with zone, offset, limit.
ApiRequest invoicesPage(const std::optional<QString>& zone, int offset, int limit);
// An approval: drug_store/approve_manager.php with invoiceID, approve2 (the second approval), else
// drug_store/approve_supervisor.php with invoiceID, approve1.
ApiRequest approveInvoice(bool second, const QString& invoiceID, const QString& approval);
// drug_store/refuse_invoice.php: invoiceID, imagename (the invoice's file name).
ApiRequest refuseInvoice(const QString& invoiceID, const QString& imageName);

// drug_store/new_check_invoice.php: searchBy "Invoice No." with query (the drug store, "-" and its
// invoice number), or searchBy "Invoice ID" with invoiceID.
ApiRequest checkInvoiceByNumber(const QString& query);
ApiRequest checkInvoiceById(const QString& invoiceID);

// drug_store/get_items_according_zone.php: startDate, endDate. Rows of "name".
ApiRequest itemsOfRange(const QString& startDate, const QString& endDate);
// drug_store/get_region_according_zone.php: startDate, endDate, zone. Rows of "pharmacy_region" and
// "pharmacy_zone".
ApiRequest regionsOfRange(const QString& startDate, const QString& endDate, const QString& zone);

}  // namespace drug_store_requests
