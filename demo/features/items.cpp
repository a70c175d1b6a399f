// The product catalogue: the products with their pictures, listed by items/items.php, one by one
// by items/itemdetails.php.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>
#include <QJsonObject>

#include <iterator>

namespace demo::features {

namespace {
// Keeps the catalogue as finished JSON rows in the backend's state, so both item requests are
// answered from one array. items() turns the fixtures into rows, serves a picture for each and
// then registers the callback for large lists and the two handlers. addMany() appends more rows of
// the same shape, numbers them from the length of the array and reuses the fixtures' pictures.
// Rows are only ever appended, which keeps the ids running from 1 without gaps.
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

// The picture name is built from the id and must match the file that items() serves under
// upload/products/: product 3 names product3.png.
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

// The rows items/items.php lists.
struct Catalogue {
  QJsonArray rows;
};

// The large lists' products (--list-records): `records` more, each a strength or pack of one of a
// few molecules, with the fixtures' pictures.
void addMany(DemoBackend& backend, int records) {
  struct Molecule {
    const char* trade;
    const char* scientific;
    const char* form;
    const char* benefit;
  };
  // Only trade and benefit hold Arabic text, so these two are read as UTF-8 below while the other
  // fields are read as Latin-1; a non-ASCII text in one of those would come out garbled.
  static const Molecule molecules[] = {
      {"Velocor", "Rosuvastatin", "Tablets", "Lowers cholesterol and the risk of heart attack and stroke."},
      {"Gastrolan", "Esomeprazole", "Capsules", "Heals the stomach lining and eases heartburn."},
      {"فيروفيت", "Ferrous sulfate", "Drops", "يعالج فقر الدم الناتج عن نقص الحديد عند الأطفال والبالغين."},
      {"Cefzora", "Cefuroxime", "Vial", "Second-generation cephalosporin for chest and urinary infections."},
      {"Neurobal", "Pregabalin", "Capsules", "Relieves nerve pain and helps sleep."},
      {"أوستيوماكس", "Cholecalciferol", "Tablets", "مكمل فيتامين د لتقوية العظام."},
  };
  static const char* const doses[] = {"5 mg", "10 mg", "20 mg", "40 mg", "250 mg", "500 mg", "1 g"};
  static const char* const packs[] = {"Blister", "Bottle", "Box of 3 strips", "Tube 30 g"};
  QJsonArray& rows = backend.state<Catalogue>().rows;
  Dice dice(20260408);
  for (int i = 0; i < records; ++i) {
    // Goes through the six molecules in turn: i = 7 gives the second one, Gastrolan.
    const Molecule& molecule = molecules[i % std::size(molecules)];
    // Follows from the number of rows: after the four fixtures the first added product gets 5. It
    // is read before the append and would repeat an id if rows were ever removed.
    const int id = int(rows.size()) + 1;
    // Drawn once and used twice, so the dose in the trade name agrees with pro_dose.
    const QString dose = QString::fromLatin1(doses[dice.below(int(std::size(doses)))]);
    // The price is put together as text from thousands and a half or full thousand, such as
    // "12,500 IQD". The picture number runs from 1 to 4, the files that items() serves: i = 5
    // gives product2.png. The fields are evaluated in the order written, so moving one that draws
    // from the dice changes which draw the others get.
    rows.append(QJsonObject{
        {"pro_id", id},
        {"pro_trade", QStringLiteral("%1 %2").arg(QString::fromUtf8(molecule.trade), dose)},
        {"pro_price", QStringLiteral("%1,%2 IQD")
                          .arg(2 + dice.below(40))
                          .arg(dice.chance(50) ? QStringLiteral("000") : QStringLiteral("500"))},
        {"pro_scien", QString::fromLatin1(molecule.scientific)},
        {"pro_dose", dose},
        {"pro_quan", QString::fromLatin1(packs[dice.below(int(std::size(packs)))])},
        {"pro_dosage", QString::fromLatin1(molecule.form)},
        {"pro_box", QString::number(1 + dice.below(30))},
        {"pro_image", QStringLiteral("product%1.png").arg(1 + i % 4)},
        {"pro_benefit",
         QString::fromUtf8(molecule.benefit) + QLatin1Char(' ') + fieldSentences(dice, dice.below(2))}});
  }
}

}  // namespace

void items(DemoBackend& backend) {
  // The ids must stay 1, 2, 3 and so on without gaps, because addMany() continues from the row
  // count; its picture numbers also count on these four.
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
  QJsonArray& rows = backend.state<Catalogue>().rows;
  for (const DemoProduct& product : products) {
    rows.append(row(product));
    // Made once at start and held by the handler, so each download returns the same picture.
    const QByteArray bytes = plainPicture(product.colour);
    backend.serveFile(QStringLiteral("upload/products/product%1.png").arg(product.id),
                      [bytes](const DemoBackend::Request&) {
                        return testing_support::ScriptedReply{200, "image/png", bytes};
                      });
  }
  DemoBackend* demo = &backend;
  backend.onLargeLists([demo](int records) { addMany(*demo, records); });
  backend.on(QStringLiteral("items/items.php"), kTenant,
             [demo](const DemoBackend::Request&) { return success(demo->state<Catalogue>().rows); });
  backend.on(QStringLiteral("items/itemdetails.php"), kTenant, [demo](const DemoBackend::Request& request) {
    // The answer is a list even for a single product: an unknown or missing id gives a success
    // with an empty one.
    QJsonArray found;
    // The number in the row is turned into text and compared with the field as sent, so "3" finds
    // product 3 and "03" finds nothing.
    for (const QJsonValue& row : demo->state<Catalogue>().rows)
      if (QString::number(row.toObject().value(QStringLiteral("pro_id")).toInt()) ==
          request.field(QStringLiteral("id")))
        found.append(row);
    return success(found);
  });
}

}  // namespace demo::features
