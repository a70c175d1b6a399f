// The review of drug-store invoices: the invoice list by zone (every zone for company-wide users)
// in pages, the two approvals, the rejection (which deletes the invoice), and the PDFs of the
// uploads. A few invoices of the Basra pharmacies wait for review from the start.
#include "demo_backend.h"
#include "demo_replies.h"
#include "features/drug_store.h"

#include <QHash>
#include <QJsonArray>

namespace demo::features {

namespace {
// Matches the id as text, exactly as the client sent it. The result is null for an unknown id, and
// otherwise points into the pharmacy list, so it must not be kept across a registration, which
// appends to that list.
const DemoPharmacy* pharmacyOf(const DemoBackend& demo, const DemoInvoice& invoice) {
  for (const DemoPharmacy& pharmacy : demo.data().pharmacies)
    if (QString::number(pharmacy.id) == invoice.pharmacyId) return &pharmacy;
  return nullptr;
}

// Lets a field the client left out reach the lists as JSON null instead of an empty text.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

}  // namespace

// Shared by the review lists and the export, so a key changed here changes both. Ids and the
// general bounce are stored as text and sent as numbers, with 0 for text that is no number.
// Without a known pharmacy, the zone, region and address are empty and the name falls back to the
// one in the upload. The phone number is made up from the pharmacy id padded to seven digits: id
// 12 gives 07700000012.
QJsonObject invoiceRowOf(const DemoBackend& demo, const DemoInvoice& invoice) {
  const DemoPharmacy* pharmacy = pharmacyOf(demo, invoice);
  return {{QStringLiteral("invoice_id"), invoice.id},
          {QStringLiteral("invoice_timestamp"), invoice.timestamp},
          {QStringLiteral("invoice_pharmacy_id"), invoice.pharmacyId.toLongLong()},
          {QStringLiteral("invoice_pharmacy"), invoice.pharmacy},
          {QStringLiteral("invoice_drugstore_name"), invoice.drugStores},
          {QStringLiteral("invoice_date_range"), textOrNull(invoice.dateRange)},
          {QStringLiteral("invoice_drugstore_id"), invoice.drugStoreIds},
          {QStringLiteral("invoice_general_bounce"), invoice.generalBounce.toLongLong()},
          {QStringLiteral("invoice_items"), invoice.items},
          {QStringLiteral("invoice_by"), invoice.invoiceBy},
          {QStringLiteral("invoice_by_id"), invoice.invoiceById.toLongLong()},
          {QStringLiteral("invoice_notes"), invoice.notes},
          {QStringLiteral("invoice_approve1"), invoice.approve1},
          {QStringLiteral("invoice_approve2"), invoice.approve2},
          {QStringLiteral("invoice_image"), invoice.image()},
          {QStringLiteral("invoice_image_arrival"), QJsonValue()},
          {QStringLiteral("pharmacy_zone"), pharmacy ? pharmacy->zone : QString()},
          {QStringLiteral("pharmacy_region"), pharmacy ? pharmacy->region : QString()},
          {QStringLiteral("pharmacy_name"), pharmacy ? pharmacy->name : invoice.pharmacy},
          {QStringLiteral("pharmacy_no"),
           QStringLiteral("0770%1").arg(invoice.pharmacyId.toInt(), 7, 10, QChar(u'0'))},
          {QStringLiteral("pharmacy_adress"),
           pharmacy ? pharmacy->zone + QStringLiteral(" / ") + pharmacy->region : QString()}};
}

namespace {
QJsonObject rowOf(const DemoBackend& demo, const DemoInvoice& invoice) { return invoiceRowOf(demo, invoice); }

// The page at `offset`, newest first, of the invoices `keep` accepts.
template <class Keep>
testing_support::ScriptedReply pageOf(const DemoBackend& demo, const DemoBackend::Request& request,
                                      Keep keep) {
  // Walking the list from its end gives newest first only because the list is kept oldest first;
  // whoever inserts invoices has to keep that order.
  const QList<DemoInvoice>& invoices = demo.state<DrugStoreInvoices>().list;
  const int offset = qMax(0, request.field(QStringLiteral("offset")).toInt());
  // A missing or unreadable limit becomes 0 and gives an empty page, and no page exceeds 200 rows.
  const int limit = qBound(0, request.field(QStringLiteral("limit")).toInt(), 200);
  QJsonArray rows;
  int skipped = 0;
  for (qsizetype i = invoices.size() - 1; i >= 0 && rows.size() < limit; --i) {
    // The invoice the form's duplicate check is shown with has no PDF and is not for review.
    if (invoices.at(i).pdf.isEmpty() || !keep(invoices.at(i))) continue;
    // Only accepted invoices are counted, so the offset refers to the filtered list. With accepted
    // ids 2 to 6, offset 2 and limit 2, the loop passes over 6 and 5 and returns 4 and 3.
    if (skipped++ < offset) continue;
    rows.append(rowOf(demo, invoices.at(i)));
  }
  return success(rows);
}

// The large lists' invoices (--list-records): `records` more of the pharmacies of every zone,
// uploaded by their zone's representatives one every three hours back from the start, older than
// the fixtures, in every state of the two approvals. Each names one or two drug-store invoices,
// and every one of them "مذخر الخليج-5000" besides, so that checking that number finds them all.
void addMany(DemoBackend& backend, int records) {
  const DemoData& data = backend.data();
  // Representatives are grouped under the first of their zones only. Both maps hold pointers into
  // the demo data, which must stay unchanged while this function runs.
  QHash<QString, QList<const DemoUser*>> repsOfZone;
  for (const DemoUser& user : data.users)
    if (user.position == QLatin1String("Medical Rep.")) repsOfZone[splitZones(user.zone).value(0)] << &user;
  QHash<QString, QList<const DemoDrugStore*>> storesOfZone;
  for (const DemoDrugStore& store : data.drugStores) storesOfZone[store.zone] << &store;
  const QList<const char*> products = {"Velocor 10 mg", "Gastrolan 40 mg", "Ferrovit drops", "Cefzora 1 g",
                                       "Osteomax D3",   "Pedifen syrup",   "Lipoverin 20 mg"};
  const QList<QPair<const char*, const char*>> approvals = {
      {"Pending", "Pending"},
      {"Approved By - علي جاسم", "Pending"},
      {"Approved By - علي جاسم", "Approved By - مصطفى عبد الله"},
      {"Approved By - علي جاسم", "Rejection"},
  };
  Dice dice(20260406);
  QList<DemoInvoice>& invoices = backend.state<DrugStoreInvoices>().list;
  qint64 id = 0;
  // Numbering goes on from the highest id in use, so the added invoices have higher ids than the
  // fixtures although they are older. Age follows from the position in the list, not from the id.
  for (const DemoInvoice& invoice : invoices) id = qMax(id, invoice.id);
  QList<DemoInvoice> older;
  older.reserve(records);
  // All added invoices share this one document; copying the byte array does not duplicate its
  // contents, which keeps long lists small.
  const QByteArray pdf = samplePdf("Invoice");
  for (int i = 0; i < records; ++i) {
    const DemoPharmacy& pharmacy = data.pharmacies.at(i % data.pharmacies.size());
    const QList<const DemoUser*> reps = repsOfZone.value(pharmacy.zone);
    const QList<const DemoDrugStore*> stores = storesOfZone.value(pharmacy.zone);
    // A zone without a representative or a drug store has nothing to pick from, so its turns are
    // skipped and fewer than `records` invoices may result.
    if (reps.isEmpty() || stores.isEmpty()) continue;
    const DemoUser& rep = *dice.pick(reps);
    DemoInvoice invoice;
    // Counted up only after the skip above, so the ids have no gaps. The upload route numbers a
    // new invoice by the sizes of the current and deleted lists plus one, which would repeat an id
    // if there were holes.
    invoice.id = ++id;
    // The first record is the oldest: with 1000 records it lies 3000 hours, or 125 days, before
    // the point one week back, and the last lies three hours before it. The week keeps all of them
    // older than the seeded invoices, which go back six days at most.
    invoice.timestamp =
        backend.startedAt().addDays(-7).addSecs(-3LL * 3600 * (records - i)).toString(kDateTimeFormat);
    invoice.pharmacyId = QString::number(pharmacy.id);
    invoice.pharmacy = pharmacy.name;
    // The record's index makes the number unique: record 12 gets 6012, and 20012 if it has a
    // second entry. The two ranges stay apart up to 14000 records, and both lie above the shared
    // 5000.
    QStringList entries{QStringLiteral("%1-%2").arg(dice.pick(stores)->name).arg(6000 + i)};
    if (dice.chance(30)) entries << QStringLiteral("%1-%2").arg(dice.pick(stores)->name).arg(20000 + i);
    entries << QStringLiteral("مذخر الخليج-5000");
    invoice.drugStores = entries.join(QStringLiteral(", "));
    QStringList items;
    // Builds the same text form the upload sends, since the export parses it back into items.
    for (int n = 1 + dice.below(4); n > 0; --n)
      items << QStringLiteral("%1: %2+%3")
                   .arg(QString::fromUtf8(dice.pick(products)))
                   .arg(5 + dice.below(40))
                   .arg(dice.below(6));
    invoice.items = items.join(QStringLiteral(", "));
    invoice.generalBounce = QString::number(5 + dice.below(25));
    invoice.invoiceBy = rep.name;
    invoice.invoiceById = QString::number(rep.id);
    if (dice.chance(20)) invoice.notes = fieldSentences(dice, 1);
    // The index picks the approval state in turn, so record 5 gets the second pair. Skipped
    // records use up their turn as well.
    const auto& [approve1, approve2] = approvals.at(i % approvals.size());
    invoice.approve1 = QString::fromUtf8(approve1);
    invoice.approve2 = QString::fromUtf8(approve2);
    invoice.pdf = pdf;
    older.append(invoice);
    servePdf(backend, invoice);
  }
  // Oldest first, as the list keeps them.
  invoices = older + invoices;
}

// Points into the stored list, so that a change made through it is kept. The pointer is good only
// until an invoice is added or removed; null means no such id.
DemoInvoice* invoiceById(DemoBackend& demo, const QString& id) {
  for (DemoInvoice& invoice : demo.state<DrugStoreInvoices>().list)
    if (QString::number(invoice.id) == id) return &invoice;
  return nullptr;
}
}  // namespace

}  // namespace demo::features

void demo::servePdf(DemoBackend& backend, const DemoInvoice& invoice) {
  // The handler keeps its own copy of the bytes instead of a reference to the invoice, which may
  // be a local variable or move within the list. The id must be set before the call, because the
  // file name is made from it and has to equal the invoice_image of the row.
  const QByteArray bytes = invoice.pdf;
  backend.serveFile(QStringLiteral("upload/drug_store/") + invoice.image(),
                    [bytes](const DemoBackend::Request&) {
                      return testing_support::ScriptedReply{200, "application/pdf", bytes};
                    });
}

namespace demo::features {

// Seeds the review list, then registers its routes. Without the representative's account, or
// without a pharmacy in exactly that account's zone, nothing is seeded but the routes still work.
void drug_store_review(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  const DemoUser* rep = backend.data().userByEmail(accounts::kRepresentative);
  QList<const DemoPharmacy*> basra;
  for (const DemoPharmacy& pharmacy : backend.data().pharmacies)
    if (rep && pharmacy.zone == rep->zone) basra << &pharmacy;
  // The texts are plain UTF-8 literals, some of them Arabic, so they are converted with fromUtf8
  // below.
  struct Seed {
    int daysAgo;
    const char* stores;
    const char* items;
    int bounce;
    const char* approve1;
    const char* approve2;
  };
  // Listed from oldest to newest, because they are appended as they stand and the pages rely on
  // that order. Their drug-store entries also count in the upload's duplicate check, so a single
  // invoice naming "مذخر الفرات-2210" again is refused unless it bypasses the check.
  const Seed seeds[] = {
      {6, "مذخر الخليج-1001", "Velocor 10 mg: 20+3, Gastrolan 40 mg: 10+1", 15, "Approved By - Omar Hadi",
       "Approved By - مصطفى عبد الله"},
      {5, "مذخر الفرات-2210", "Ferrovit drops: 12+2 (Alternative: Velocor 10 mg)", 10,
       "Approved By - Omar Hadi", "Pending"},
      {4, "مذخر الخليج-1040, مذخر الفرات-2215", "Velocor 10 mg: 30+6", 20, "Pending", "Pending"},
      {2, "مذخر الفرات-2230", "Gastrolan 40 mg: 8+1", 12, "Pending", "Pending"},
      {1, "مذخر الخليج-1077", "Velocor 10 mg: 5+1, Ferrovit drops: 5+1", 25, "Pending", "Rejection"},
  };
  QList<DemoInvoice>& invoices = backend.state<DrugStoreInvoices>().list;
  for (int i = 0; rep && !basra.isEmpty() && i < int(std::size(seeds)); ++i) {
    const Seed& seed = seeds[i];
    // Deals the seeds out to the pharmacies in turn: with three pharmacies the five seeds go to 0,
    // 1, 2, 0 and 1. The loop condition has already ruled out an empty list, which the remainder
    // needs.
    const DemoPharmacy* pharmacy = basra.at(i % basra.size());
    DemoInvoice invoice;
    // Follows on from the invoices already stored. The upload feature gives its own fixture the
    // fixed id 1, so it has to be set up before this one for the ids to stay unique.
    invoice.id = invoices.size() + 1;
    invoice.timestamp = backend.startedAt().addDays(-seed.daysAgo).toString(kDateTimeFormat);
    invoice.pharmacyId = QString::number(pharmacy->id);
    invoice.pharmacy = pharmacy->name;
    invoice.drugStores = QString::fromUtf8(seed.stores);
    invoice.generalBounce = QString::number(seed.bounce);
    invoice.items = QString::fromUtf8(seed.items);
    invoice.invoiceBy = rep->name;
    invoice.invoiceById = QString::number(rep->id);
    invoice.approve1 = QString::fromUtf8(seed.approve1);
    invoice.approve2 = QString::fromUtf8(seed.approve2);
    invoice.pdf = samplePdf("Invoice " + QByteArray::number(invoice.id));
    invoices.append(invoice);
    servePdf(backend, invoice);
  }

  // The seeds are in the list by now, so the added records take ids after theirs and go in front
  // of them.
  backend.onLargeLists([demo](int records) { addMany(*demo, records); });

  backend.on(QStringLiteral("drug_store/invoices_data_manager.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               return pageOf(*demo, request, [](const DemoInvoice&) { return true; });
             });
  backend.on(QStringLiteral("drug_store/invoices_data.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               // The zones are matched strictly here: an invoice with an unknown pharmacy is left
               // out, though the company-wide list above shows it with an empty zone.
               const QStringList zones = joinedList(request.field(QStringLiteral("zone")));
               return pageOf(*demo, request, [demo, zones](const DemoInvoice& invoice) {
                 const DemoPharmacy* pharmacy = pharmacyOf(*demo, invoice);
                 return pharmacy && zones.contains(pharmacy->zone);
               });
             });

  // Makes one handler for each approval. The key is both the request field that holds the new
  // state and the choice of the member to write. The text is stored as sent, and neither approval
  // depends on the other. Storing "Rejection" leaves the invoice in the list; only the refusal
  // route removes it.
  const auto approve = [demo](const char* key) {
    const QString field = QString::fromLatin1(key);
    return [demo, field](const DemoBackend::Request& request) {
      DemoInvoice* invoice = invoiceById(*demo, request.field(QStringLiteral("invoiceID")));
      if (!invoice) return failure();
      (field == QLatin1String("approve2") ? invoice->approve2 : invoice->approve1) = request.field(field);
      return success();
    };
  };
  backend.on(QStringLiteral("drug_store/approve_supervisor.php"), kDrugStoreDatabase, approve("approve1"));
  backend.on(QStringLiteral("drug_store/approve_manager.php"), kDrugStoreDatabase, approve("approve2"));

  // Found by the server's number, or by one drug store's "<store>-<number>" entry.
  backend.on(QStringLiteral("drug_store/new_check_invoice.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               // Any other searchBy value searches by entry. The whole entry must match: "مذخر
               // الخليج-1040" finds the invoice that names it beside another store, while "1040"
               // alone finds nothing.
               const bool byId = request.field(QStringLiteral("searchBy")) == QLatin1String("Invoice ID");
               const QString asked =
                   request.field(byId ? QStringLiteral("invoiceID") : QStringLiteral("query"));
               QJsonArray rows;
               for (const DemoInvoice& invoice : demo->state<DrugStoreInvoices>().list) {
                 const bool found = byId ? QString::number(invoice.id) == asked
                                         : joinedList(invoice.drugStores).contains(asked);
                 if (found && !invoice.pdf.isEmpty()) rows.append(rowOf(*demo, invoice));
               }
               // No match is answered as a failure, unlike the paged lists, which succeed with an
               // empty array.
               if (rows.isEmpty()) return failure();
               return success(rows);
             });

  backend.on(QStringLiteral("drug_store/refuse_invoice.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               QList<DemoInvoice>& list = demo->state<DrugStoreInvoices>().list;
               // Both the id and the file name must fit, so invoice 4 is removed only together
               // with "invoice_4.pdf".
               const QString id = request.field(QStringLiteral("invoiceID"));
               for (qsizetype i = 0; i < list.size(); ++i)
                 if (QString::number(list.at(i).id) == id &&
                     list.at(i).image() == request.field(QStringLiteral("imagename"))) {
                   // Moved rather than dropped, because the upload numbering counts the deleted
                   // ones: with six invoices and one refused, the next id is 5 + 1 + 1 = 7. The
                   // duplicate check reads only the remaining list, so the refused invoice no
                   // longer blocks its drug-store numbers. Returning at once also avoids going on
                   // with shifted indexes.
                   demo->state<DrugStoreInvoices>().deleted.append(list.takeAt(i));
                   return success();
                 }
               return failure();
             });
}

}  // namespace demo::features
