// The invoice export: the items and regions of a period, and the export rows, one per item of each
// invoice uploaded in the period (or summed per item), narrowed by zones, regions and items.
#include "demo_backend.h"
#include "demo_replies.h"
#include "features/drug_store.h"

#include <QJsonArray>
#include <QMap>

namespace demo::features {

namespace {
// One product line of an invoice, parsed from the joined items text. It lives only while a request
// is answered; the stored invoice keeps just the text.
struct Item {
  QString name;
  qint64 quantity = 0;
  qint64 bounce = 0;
  QString alternative;
};

// "<name>: <quantity>+<bounce>" with an optional " (Alternative: <name>)", as the form joins them.
QList<Item> itemsOf(const DemoInvoice& invoice) {
  QList<Item> items;
  // An invoice with empty items text gives an empty list, so it adds no item names and no export
  // rows.
  for (const QString& text : invoice.items.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
    Item item;
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    item.name = text.left(colon);
    QString rest = text.mid(colon + 2);
    const qsizetype alternative = rest.indexOf(QStringLiteral(" (Alternative: "));
    if (alternative >= 0) {
      item.alternative = rest.mid(alternative + 15).chopped(1);
      rest = rest.left(alternative);
    }
    // For "Velocor 10 mg: 20+3" the remaining text is "20+3", giving quantity 20 and bounce 3. A
    // part that is absent or not a number becomes 0, so a bad entry still yields an item instead
    // of an error.
    item.quantity = rest.section(u'+', 0, 0).toLongLong();
    item.bounce = rest.section(u'+', 1, 1).toLongLong();
    items << item;
  }
  return items;
}

// The invoices uploaded from `start` to `end` (days, "yyyy-MM-dd") in one of `zones` (all when
// none are named), with a PDF.
QList<DemoInvoice> inPeriod(const DemoBackend& demo, const DemoBackend::Request& request, bool anyZone) {
  // The days are compared as text. That matches calendar order only because year, month and day
  // stand in this order with fixed widths, so both fields must come zero-padded. Both ends are
  // included, and an empty endDate matches nothing, since every dated invoice sorts after the
  // empty text.
  const QString start = request.field(QStringLiteral("startDate"));
  const QString end = request.field(QStringLiteral("endDate"));
  const QStringList zones = joinedList(request.field(QStringLiteral("zone")));
  QList<DemoInvoice> found;
  for (const DemoInvoice& invoice : demo.state<DrugStoreInvoices>().list) {
    const QString day = invoice.timestamp.left(10);
    if (invoice.pdf.isEmpty() || day < start || day > end) continue;
    // The zone is not stored in the invoice; the row looks it up through the pharmacy. An invoice
    // whose pharmacy is unknown has an empty zone and drops out as soon as zones are named.
    const QJsonObject row = invoiceRowOf(demo, invoice);
    if (!anyZone && !zones.isEmpty() &&
        !zones.contains(row.value(QStringLiteral("pharmacy_zone")).toString()))
      continue;
    found << invoice;
  }
  return found;
}
}  // namespace

// Registers the three export routes. Each handler reads the invoice list when the request arrives,
// so uploads and rejections made during the run show at once. They capture the pointer by value
// because the local variable is gone by the time they are called.
void drug_store_export(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  backend.on(QStringLiteral("drug_store/get_items_according_zone.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               QStringList names;
               // Passing true makes inPeriod ignore the zone field, so the items offered come from
               // the invoices of every zone in the period. Names keep the order in which they
               // first appear.
               for (const DemoInvoice& invoice : inPeriod(*demo, request, true))
                 for (const Item& item : itemsOf(invoice))
                   if (!names.contains(item.name)) names << item.name;
               QJsonArray rows;
               for (const QString& name : names) rows.append(QJsonObject{{QStringLiteral("name"), name}});
               return success(rows);
             });
  backend.on(QStringLiteral("drug_store/get_region_according_zone.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               QJsonArray rows;
               QStringList seen;
               // Here the zone field does narrow the invoices, unlike in the item route above.
               for (const DemoInvoice& invoice : inPeriod(*demo, request, false)) {
                 const QJsonObject row = invoiceRowOf(*demo, invoice);
                 const QString region = row.value(QStringLiteral("pharmacy_region")).toString();
                 if (seen.contains(region)) continue;
                 seen << region;
                 rows.append(QJsonObject{
                     {QStringLiteral("pharmacy_region"), region},
                     {QStringLiteral("pharmacy_zone"), row.value(QStringLiteral("pharmacy_zone"))}});
               }
               return success(rows);
             });
  backend.on(
      QStringLiteral("drug_store/export/export_by_all.php"), kDrugStoreDatabase,
      [demo](const DemoBackend::Request& request) {
        // Regions and items are split at bare commas and then matched exactly, so a space after a
        // comma would become part of the name. An empty field means no narrowing.
        const QStringList regions = request.field(QStringLiteral("region")).split(u',', Qt::SkipEmptyParts);
        const QStringList names = request.field(QStringLiteral("items")).split(u',', Qt::SkipEmptyParts);
        const bool summary = request.field(QStringLiteral("sumOnly")) == QLatin1String("true");
        QJsonArray rows;
        QMap<QString, QPair<qint64, qint64>> totals;
        for (const DemoInvoice& invoice : inPeriod(*demo, request, false)) {
          // One row object serves all items of the invoice: the four item keys are overwritten on
          // each pass, and append stores a copy, so rows already added keep their values.
          QJsonObject row = invoiceRowOf(*demo, invoice);
          if (!regions.isEmpty() &&
              !regions.contains(row.value(QStringLiteral("pharmacy_region")).toString()))
            continue;
          for (const Item& item : itemsOf(invoice)) {
            if (!names.isEmpty() && !names.contains(item.name)) continue;
            // A name met for the first time starts at 0 and 0. Three invoices with Velocor 10 mg
            // at 20+3, 30+6 and 5+1 end at 55 and 10. The approvals are not looked at, so pending
            // invoices count too.
            totals[item.name].first += item.quantity;
            totals[item.name].second += item.bounce;
            row.insert(QStringLiteral("name"), item.name);
            row.insert(QStringLiteral("quantity"), item.quantity);
            row.insert(QStringLiteral("bounce"), item.bounce);
            row.insert(QStringLiteral("alternative"), item.alternative);
            rows.append(row);
          }
        }
        if (!summary) return success(rows);
        QJsonArray sums;
        // The map is sorted by key, so the sums come in name order rather than in invoice order.
        // They are sent as text, while the detailed rows carry numbers.
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
          sums.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                  {QStringLiteral("total_quantity"), QString::number(it->first)},
                                  {QStringLiteral("total_bounce"), QString::number(it->second)}});
        return success(sums);
      });
}

}  // namespace demo::features
