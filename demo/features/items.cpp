// The product catalogue: the products with their pictures, listed by items/items.php, one by one
// by items/itemdetails.php.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>
#include <QJsonObject>

namespace demo::features {

namespace {
struct DemoProduct {
  int id;
  const char* trade;
  const char* price;
  const char* scientific;
  const char* dose;
  const char* packaging;
  const char* form;
  const char* box;
  const char* benefit;
  quint32 colour;  // 0xRRGGBB
};

QJsonObject row(const DemoProduct& product) {
  return {{"pro_id", product.id},
          {"pro_trade", QString::fromUtf8(product.trade)},
          {"pro_price", QString::fromUtf8(product.price)},
          {"pro_scien", QString::fromUtf8(product.scientific)},
          {"pro_dose", QString::fromUtf8(product.dose)},
          {"pro_quan", QString::fromUtf8(product.packaging)},
          {"pro_dosage", QString::fromUtf8(product.form)},
          {"pro_box", QString::fromUtf8(product.box)},
          {"pro_image", QStringLiteral("product%1.png").arg(product.id)},
          {"pro_benefit", QString::fromUtf8(product.benefit)}};
}

}  // namespace

void items(DemoBackend& backend) {
  const QList<DemoProduct> products{
      {1, "VELCORT", "12,500 IQD", "Hydrocortisone", "1%", "Tube 15 g", "Cream", "1",
       "Relieves itching and redness of the skin.", 0x4caf50},
      {2, "Amoxal", "8,000 IQD", "Amoxicillin", "500 mg", "Blister", "Capsules", "20",
       "Treats bacterial infections of the chest, ear and throat.", 0x2196f3},
      {3, "فيلوكس", "15,000 IQD", "Levofloxacin", "750 mg", "Blister", "Tablets", "5",
       "مضاد حيوي واسع الطيف.", 0xff9800},
      {4, "Gastrolin", "6,250 IQD", "Omeprazole", "20 mg", "Bottle", "Capsules", "14",
       "Reduces stomach acid.", 0x9c27b0},
  };
  QJsonArray rows;
  for (const DemoProduct& product : products) {
    rows.append(row(product));
    const QByteArray bytes = plainPicture(product.colour);
    backend.serveFile(QStringLiteral("upload/products/product%1.png").arg(product.id),
                      [bytes](const DemoBackend::Request&) {
                        return testing_support::ScriptedReply{200, "image/png", bytes};
                      });
  }
  backend.on(QStringLiteral("items/items.php"), kTenant,
             [rows](const DemoBackend::Request&) { return success(rows); });
  backend.on(QStringLiteral("items/itemdetails.php"), kTenant, [rows](const DemoBackend::Request& request) {
    QJsonArray found;
    for (const QJsonValue& row : rows)
      if (QString::number(row.toObject().value(QStringLiteral("pro_id")).toInt()) ==
          request.field(QStringLiteral("id")))
        found.append(row);
    return success(found);
  });
}

}  // namespace demo::features
