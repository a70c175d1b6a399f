/*
 * Converts the two invoice export rows to and from JSON through tables that pair a key with the
 * member it fills. One read and one write template walk a table, and the kind of member pointer in
 * an entry decides which JSON type is accepted and how the value is written. A key that is not in
 * the table is neither read nor written. Timestamps have their own parser and are written as a
 * date alone, so a round trip drops the time of day.
 */
#include "model/class/export_model.h"

#include "model/class/json_text.h"

#include <QJsonValue>

#include <stdexcept>
#include <string>
#include <variant>

namespace {
template <class Model>
using Number = std::optional<qint64> Model::*;
template <class Model>
using Text = std::optional<QString> Model::*;
using Time = std::optional<QDateTime> ExportModel::*;

// The alternative held in the variant follows from the member's declared type. Changing a field
// from text to number in the struct therefore also changes the JSON type that read accepts, with
// no edit to the table.
template <class Model>
struct Key {
  const char* name;
  std::variant<Number<Model>, Text<Model>, Time> field;
};

const Key<ExportModel> kExportKeys[] = {
    {"invoice_id", &ExportModel::invoiceId},
    {"invoice_uuid", &ExportModel::invoiceUuid},
    {"invoice_timestamp", &ExportModel::invoiceTimestamp},
    {"invoice_pharmacy_id", &ExportModel::invoicePharmacyId},
    {"invoice_pharmacy", &ExportModel::invoicePharmacy},
    {"invoice_drugstore_name", &ExportModel::invoiceDrugstoreName},
    {"invoice_date_range", &ExportModel::invoiceDateRange},
    {"invoice_drugstore_id", &ExportModel::invoiceDrugstoreId},
    {"invoice_general_bounce", &ExportModel::invoiceGeneralBounce},
    {"invoice_items", &ExportModel::invoiceItems},
    {"invoice_by", &ExportModel::invoiceBy},
    {"invoice_by_id", &ExportModel::invoiceById},
    {"invoice_notes", &ExportModel::invoiceNotes},
    {"invoice_approve1", &ExportModel::invoiceApprove1},
    {"invoice_approve2", &ExportModel::invoiceApprove2},
    {"invoice_image", &ExportModel::invoiceImage},
    {"invoice_image_arrival", &ExportModel::invoiceImageArrival},
    {"pharmacy_id", &ExportModel::pharmacyId},
    {"pharmacy_name", &ExportModel::pharmacyName},
    {"pharmacy_region", &ExportModel::pharmacyRegion},
    {"pharmacy_zone", &ExportModel::pharmacyZone},
    {"pharmacy_no", &ExportModel::pharmacyNo},
    {"pharmacy_adress", &ExportModel::pharmacyAdress},
    {"id", &ExportModel::id},
    {"name", &ExportModel::name},
    {"quantity", &ExportModel::quantity},
    {"bounce", &ExportModel::bounce},
    {"alternative", &ExportModel::alternative},
    {"by_name", &ExportModel::byName},
};

const Key<SummaryExportModel> kSummaryKeys[] = {
    {"name", &SummaryExportModel::name},
    {"total_quantity", &SummaryExportModel::totalQuantity},
    {"total_bounce", &SummaryExportModel::totalBounce},
};

std::invalid_argument wrongType(const char* key, const char* expected) {
  return std::invalid_argument(std::string(key) + " is not " + expected);
}

// Tries the formats in turn and returns an invalid QDateTime when none fits, which read turns into
// an exception.
QDateTime dateTimeOf(const QString& text) {
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd"));
  return parsed;
}

// Starts from an empty model, so a key that is missing or null leaves its optional unset. N is
// deduced from the array, so a table can grow without a count to update.
template <class Model, std::size_t N>
Model read(const QJsonObject& json, const Key<Model> (&keys)[N]) {
  Model model;
  for (const Key<Model>& key : keys) {
    const QJsonValue value = json.value(QLatin1String(key.name));
    if (value.isNull() || value.isUndefined()) continue;
    if (const auto* number = std::get_if<Number<Model>>(&key.field)) {
      // 12 and 12.0 are both taken as 12, while 12.5 and the text "12" give nothing and throw.
      const std::optional<qint64> integer = jsonInteger(value);
      if (!integer) throw wrongType(key.name, "a whole number");
      model.*(*number) = integer;
    } else if (const auto* text = std::get_if<Text<Model>>(&key.field)) {
      if (!value.isString()) throw wrongType(key.name, "a text");
      model.*(*text) = value.toString();
    } else if constexpr (std::is_same_v<Model, ExportModel>) {
      // This branch is compiled only for ExportModel, because a Time pointer cannot be applied to
      // a SummaryExportModel. A value that is not a text becomes an invalid time, so both failures
      // end in the same throw.
      const QDateTime time = value.isString() ? dateTimeOf(value.toString()) : QDateTime();
      if (!time.isValid()) throw wrongType(key.name, "a date-time");
      model.*(std::get<Time>(key.field)) = time;
    }
  }
  return model;
}

template <class Model, std::size_t N>
QJsonObject write(const Model& model, const Key<Model> (&keys)[N]) {
  QJsonObject json;
  for (const Key<Model>& key : keys) {
    // Stays null unless the optional holds a value, so a quantity of 0 is written as 0 and not as
    // null.
    QJsonValue value(QJsonValue::Null);
    if (const auto* number = std::get_if<Number<Model>>(&key.field)) {
      if (const std::optional<qint64>& integer = model.*(*number)) value = *integer;
    } else if (const auto* text = std::get_if<Text<Model>>(&key.field)) {
      if (const std::optional<QString>& shown = model.*(*text)) value = *shown;
    } else if constexpr (std::is_same_v<Model, ExportModel>) {
      // A timestamp of 2024-05-01 10:30:00 is written as "2024-05-01".
      if (const std::optional<QDateTime>& time = model.*(std::get<Time>(key.field)))
        value = time->toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Sits outside the branches so that a key without a value still appears in the row.
    json.insert(QLatin1String(key.name), value);
  }
  return json;
}
}  // namespace

ExportModel ExportModel::fromJson(const QJsonObject& json) { return read(json, kExportKeys); }
QJsonObject ExportModel::toJson() const { return write(*this, kExportKeys); }

SummaryExportModel SummaryExportModel::fromJson(const QJsonObject& json) { return read(json, kSummaryKeys); }
QJsonObject SummaryExportModel::toJson() const { return write(*this, kSummaryKeys); }
