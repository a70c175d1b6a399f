#include "control/drug_store/drug_store_tiles.h"

#include "control/myservice/session.h"

namespace {
constexpr char16_t kUpload = 0xF09B;     // upload
constexpr char16_t kHowToVote = 0xE175;  // how_to_vote: a ballot box with a tick
constexpr char16_t kReceipt = 0xE8B0;    // receipt
constexpr char16_t kOutput = 0xEBBE;     // output: a file going out
constexpr char16_t kPharmacy = 0xE550;   // local_pharmacy

HomeTile tile(const char* caption, char16_t icon, const char* route) {
  return {QString::fromLatin1(caption), icon, QString::fromLatin1(route), false};
}
}  // namespace

QList<HomeTile> drugStoreTiles(AppHost& host) {
  const SessionText rule = Session(host).rule();
  QList<HomeTile> tiles;
  tiles << tile("Upload Invoice", kUpload, "/DrugStoreFormView");
  tiles << tile("Check Invoice", kHowToVote, "/CheckInvoiceView");
  tiles << tile("Invoices", kReceipt, "/InvoicesView");
  // The export hands out every zone's invoices: a session without a role gets none of it.
  if (rule && *rule != QStringLiteral("0")) tiles << tile("Export", kOutput, "/ExportInvoicesView");
  if (rule == QStringLiteral("2")) tiles << tile("Pharmacy", kPharmacy, "/PharmacyFormView");
  return tiles;
}
