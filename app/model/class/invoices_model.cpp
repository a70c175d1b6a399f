/*
 * Converts an invoice to and from JSON by walking one table of keys and member pointers in both
 * directions. The pointer's type tells whether a key carries a whole number or a text, so a new
 * field needs one table entry and no new code in either method. The timestamp is handled as plain
 * text and is not parsed here.
 */
#include "model/class/invoices_model.h"

#include "model/class/json_text.h"

#include <QJsonValue>

#include <stdexcept>
#include <string>
#include <variant>

namespace {
using Number = std::optional<qint64> InvoicesModel::*;
using Text = std::optional<QString> InvoicesModel::*;
// The variant takes its alternative from the member's declared type, which makes the struct the
// one place where a key's JSON type is set.
struct Key {
  const char* name;
  std::variant<Number, Text> field;
};

// Every key with its field, in the order toJson writes them.
const Key kKeys[] = {
    {"invoice_id", &InvoicesModel::invoiceId},
    {"invoice_timestamp", &InvoicesModel::invoiceTimestamp},
    {"invoice_pharmacy_id", &InvoicesModel::invoicePharmacyId},
    {"invoice_pharmacy", &InvoicesModel::invoicePharmacy},
    {"invoice_drugstore_name", &InvoicesModel::invoiceDrugstoreName},
    {"invoice_date_range", &InvoicesModel::invoiceDateRange},
    {"invoice_drugstore_id", &InvoicesModel::invoiceDrugstoreId},
    {"invoice_general_bounce", &InvoicesModel::invoiceGeneralBounce},
    {"invoice_items", &InvoicesModel::invoiceItems},
    {"invoice_by", &InvoicesModel::invoiceBy},
    {"invoice_by_id", &InvoicesModel::invoiceById},
    {"invoice_notes", &InvoicesModel::invoiceNotes},
    {"invoice_approve1", &InvoicesModel::invoiceApprove1},
    {"invoice_approve2", &InvoicesModel::invoiceApprove2},
    {"invoice_image", &InvoicesModel::invoiceImage},
    {"invoice_image_arrival", &InvoicesModel::invoiceImageArrival},
    {"pharmacy_zone", &InvoicesModel::pharmacyZone},
    {"pharmacy_region", &InvoicesModel::pharmacyRegion},
    {"pharmacy_name", &InvoicesModel::pharmacyName},
    {"pharmacy_no", &InvoicesModel::pharmacyNo},
    {"pharmacy_adress", &InvoicesModel::pharmacyAdress},
};

std::invalid_argument wrongType(const char* key, const char* expected) {
  return std::invalid_argument(std::string(key) + " is not " + expected);
}
}  // namespace

// Keys of the JSON that the table does not list are ignored, and listed keys that are missing or
// null leave their optional unset.
InvoicesModel InvoicesModel::fromJson(const QJsonObject& json) {
  InvoicesModel model;
  for (const Key& key : kKeys) {
    const QJsonValue value = json.value(QLatin1String(key.name));
    if (value.isNull() || value.isUndefined()) continue;
    if (const Number* number = std::get_if<Number>(&key.field)) {
      // 7 and 7.0 give 7, while 7.5 or the text "7" gives nothing and throws.
      const std::optional<qint64> integer = jsonInteger(value);
      if (!integer) throw wrongType(key.name, "an integer");
      model.*(*number) = integer;
    } else {
      if (!value.isString()) throw wrongType(key.name, "a text");
      // std::get cannot fail here: the variant has two alternatives and the number was ruled out
      // above.
      model.*(std::get<Text>(key.field)) = value.toString();
    }
  }
  return model;
}

QJsonObject InvoicesModel::toJson() const {
  QJsonObject json;
  for (const Key& key : kKeys) {
    // Remains null unless a value is found below, so a general bounce of 0 is written as 0 and an
    // empty note as an empty text.
    QJsonValue value(QJsonValue::Null);
    if (const Number* number = std::get_if<Number>(&key.field)) {
      if (const std::optional<qint64>& integer = this->*(*number)) value = *integer;
    } else if (const std::optional<QString>& text = this->*(std::get<Text>(key.field))) {
      value = *text;
    }
    json.insert(QLatin1String(key.name), value);
  }
  return json;
}

// An id of 0 gives "0"; invoices without an id all share the text "null".
QString InvoicesModel::idText() const {
  return invoiceId ? QString::number(*invoiceId) : QStringLiteral("null");
}
