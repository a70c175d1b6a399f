#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One drug-store invoice as the invoice lists and the invoice check return it. Every field may be
// null; each holds its key's value unchanged.
struct InvoicesModel {
  std::optional<qint64> invoiceId;
  std::optional<QString> invoiceTimestamp;
  std::optional<qint64> invoicePharmacyId;
  std::optional<QString> invoicePharmacy;
  std::optional<QString> invoiceDrugstoreName;  // the stores with their invoice numbers, joined by ", "
  std::optional<QString> invoiceDateRange;      // null for a single invoice
  std::optional<QString> invoiceDrugstoreId;
  std::optional<qint64> invoiceGeneralBounce;
  std::optional<QString> invoiceItems;  // the item lines, joined by ", "
  std::optional<QString> invoiceBy;
  std::optional<qint64> invoiceById;
  std::optional<QString> invoiceNotes;
  std::optional<QString> invoiceApprove1;  // "Pending", "Rejection" or "Approved By - <name>"
  std::optional<QString> invoiceApprove2;
  std::optional<QString> invoiceImage;  // the PDF's name in the upload folder "drug_store"
  std::optional<QString> invoiceImageArrival;
  std::optional<QString> pharmacyZone;
  std::optional<QString> pharmacyRegion;
  std::optional<QString> pharmacyName;
  std::optional<QString> pharmacyNo;
  std::optional<QString> pharmacyAdress;

  // The integer keys take a whole JSON number or null, the text keys a string or null; a value of
  // another type throws std::invalid_argument, so that the whole list fails.
  static InvoicesModel fromJson(const QJsonObject& json);
  // The same 21 keys, in the order above; an absent value as null.
  QJsonObject toJson() const;

  // The invoice's number as text ("null" when it has none): the key of its card and its marks.
  QString idText() const;

  friend bool operator==(const InvoicesModel&, const InvoicesModel&) = default;
};
Q_DECLARE_METATYPE(InvoicesModel)
