#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One product of the catalogue as items/items.php and items/itemdetails.php list them. Every field
// may be missing; the picture is a file name under upload/products/.
struct ItemsModel {
  std::optional<qint64> proId;
  std::optional<QString> proTrade;
  std::optional<QString> proPrice;
  std::optional<QString> proScien;
  std::optional<QString> proDose;
  std::optional<QString> proQuan;
  std::optional<QString> proDosage;
  std::optional<QString> proBox;
  std::optional<QString> proImage;
  std::optional<QString> proBenefit;

  // A missing or null key gives a missing value; a value of another JSON type throws
  // std::invalid_argument naming the key, so that the list fails as a whole.
  static ItemsModel fromJson(const QJsonObject& json);
  // The same ten keys in the backend's order; a missing value is written as null.
  QJsonObject toJson() const;

  friend bool operator==(const ItemsModel&, const ItemsModel&) = default;
};
Q_DECLARE_METATYPE(ItemsModel)

// True when the product's trade name, in lower case, contains `query` in lower case. A product
// without a trade name matches nothing.
bool nameFieldContainsIgnoringCase(const ItemsModel& item, const QString& query);
