#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of the detailed invoice export: one item of an invoice with its invoice, pharmacy and
// approvals. Every key may be missing or null; the numbers are whole numbers, the rest texts.
struct ExportModel {
  std::optional<qint64> invoiceId;
  std::optional<QString> invoiceUuid;
  std::optional<QDateTime> invoiceTimestamp;
  std::optional<qint64> invoicePharmacyId;
  std::optional<QString> invoicePharmacy;
  std::optional<QString> invoiceDrugstoreName;
  std::optional<QString> invoiceDateRange;
  std::optional<QString> invoiceDrugstoreId;
  std::optional<qint64> invoiceGeneralBounce;
  std::optional<QString> invoiceItems;
  std::optional<QString> invoiceBy;
  std::optional<qint64> invoiceById;
  std::optional<QString> invoiceNotes;
  std::optional<QString> invoiceApprove1;
  std::optional<QString> invoiceApprove2;
  std::optional<QString> invoiceImage;
  std::optional<QString> invoiceImageArrival;
  std::optional<qint64> pharmacyId;
  std::optional<QString> pharmacyName;
  std::optional<QString> pharmacyRegion;
  std::optional<QString> pharmacyZone;
  std::optional<QString> pharmacyNo;
  std::optional<QString> pharmacyAdress;
  std::optional<qint64> id;
  std::optional<QString> name;  // the item's name
  std::optional<qint64> quantity;
  std::optional<qint64> bounce;
  std::optional<QString> alternative;
  std::optional<QString> byName;

  // A value of another type than its key's (a quantity sent as text, a timestamp that is no
  // date-time) throws std::invalid_argument, so that the export fails as a whole.
  static ExportModel fromJson(const QJsonObject& json);
  // The same keys, the timestamp as "yyyy-MM-dd"; an absent value as null.
  QJsonObject toJson() const;

  friend bool operator==(const ExportModel&, const ExportModel&) = default;
};

// One row of the summary export: an item with its totals, sent as texts.
struct SummaryExportModel {
  std::optional<QString> name;
  std::optional<QString> totalQuantity;
  std::optional<QString> totalBounce;

  // A total sent as a number throws std::invalid_argument.
  static SummaryExportModel fromJson(const QJsonObject& json);
  QJsonObject toJson() const;

  friend bool operator==(const SummaryExportModel&, const SummaryExportModel&) = default;
};
