/*
 * Drives a list of invoices that is loaded page by page, searched in memory, and approved or
 * rejected one invoice at a time. invoices holds everything loaded and shownInvoices what the
 * search lets through; the two share one buffer until a search or a write parts them. Decisions go
 * to the backend first and reach both lists through setOwnApproval once it has reported success.
 * As the page may close during a request, the work sits in static coroutines that hold a QPointer
 * to it and test it before touching it again.
 */
#include "control/drug_store/invoices_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/drug_store/drug_store_requests.h"
#include "control/myservice/session.h"
#include "model/function/download_and_open.h"
#include "model/function/send_notification_class.h"
#include "model/function/snackexception.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcInvoices, "velmora.drugstore.invoices")

namespace {
const QString kPending = QStringLiteral("Pending");
const QString kRejection = QStringLiteral("Rejection");

// A criterion other than these three matches nothing, so the list comes out empty. Only the
// pharmacy name is compared without regard to case. A missing name is searched as the text "null",
// so typing "nul" finds the invoices without one.
bool matches(const InvoicesModel& invoice, const QString& text, const QString& criterion) {
  if (criterion == QLatin1String("ID")) return invoice.idText().contains(text);
  if (criterion == QLatin1String("Invoice No."))
    return invoice.invoiceDrugstoreName.value_or(QStringLiteral("null")).contains(text);
  if (criterion == QLatin1String("Pharmacy Name"))
    return invoice.invoicePharmacy.value_or(QStringLiteral("null")).toLower().contains(text.toLower());
  return false;
}
}  // namespace

InvoicesCon::InvoicesCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), reason(this), searchText(this), rejectFormKey(this), m_host(host) {}

// Every invoice loaded, and those shown, are freed on a worker when the page goes.
InvoicesCon::~InvoicesCon() { platform::releaseInBackground(std::move(invoices), std::move(shownInvoices)); }

void InvoicesCon::onInit() {
  const Session session(m_host);
  userZone = session.zone().orEmpty();
  userRule = session.rule().orEmpty();
  userPosition = session.position().orEmpty();
  userName = session.username().orEmpty();
  // Comes last because the request depends on the user's role: fetch asks writesSecondApproval
  // whether to pass a zone.
  platform::spawn("loading the invoices", fetchInvoices());
}

bool InvoicesCon::visibleApprov(const InvoicesModel& invoice) const {
  // Only the approval that this user's decision writes counts: a supervisor with rule "2" writes
  // the second one, so a pending first approval would offer a button that never clears.
  if (writesSecondApproval()) return invoice.invoiceApprove2 == kPending;
  return userPosition == QLatin1String("Supervisor") && invoice.invoiceApprove1 == kPending;
}

// ---- paging -----------------------------------------------------------------------------------

QCoro::Task<> InvoicesCon::fetchInvoices(bool isLoadMore) { return fetch(Self(this), isLoadMore); }

QCoro::Task<> InvoicesCon::fetch(Self self, bool isLoadMore) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (isLoadMore) {
    // A second call during a load would ask for the same offset and append the same rows twice.
    if (self->isLoadingMore.get()) co_return;
    self->isLoadingMore.set(true);
  } else {
    self->statusRequest = StatusRequest::loading;
  }
  self->update();
  const std::optional<QString> zone =
      self->writesSecondApproval() ? std::nullopt : std::optional<QString>(Session(*host).zone().textForm());
  const ApiRequest request = drug_store_requests::invoicesPage(zone, self->offset, limit);
  std::optional<RequestResult<QList<InvoicesModel>>> page;
  try {
    page = co_await CrudUpdate(*host).newfetchDataWithModelAndList<InvoicesModel>(request,
                                                                                  &InvoicesModel::fromJson);
  } catch (const std::exception& error) {
    // The backend was not reached and the user has been told so.
    qCInfo(lcInvoices) << "the invoice page did not load:" << error.what();
  }
  if (!self) co_return;
  if (!page) {
    // End the waiting either way: a spinner that never stops reads as work still under way. A
    // first page shows the no-internet state, not an empty list with "Load More" under it.
    if (isLoadMore)
      self->isLoadingMore.set(false);
    else
      self->statusRequest = StatusRequest::serverfailure;
  } else if (page->isFailure()) {
    if (isLoadMore)
      self->isLoadingMore.set(false);
    else
      self->statusRequest = page->failure();
  } else if (!isLoadMore) {
    self->invoices = page->value();
    self->shownInvoices = self->invoices;
    self->statusRequest = StatusRequest::success;
    // Moves by the page size, not by the rows received, and only after a page has arrived, so a
    // failed load is repeated at the same place. If limit were 20 and a page held 5 rows, the next
    // request would still start 20 further on.
    self->offset += limit;
  } else if (page->value().isEmpty()) {
    // The offset stays where it is, so a later attempt asks for this same page and can find
    // invoices added since.
    snackException(*host, QStringLiteral("You have reached the end of the list."));
    self->isLoadingMore.set(false);
  } else {
    self->invoices += page->value();
    self->offset += limit;
    // Rows that arrive while a search applies show when the search next runs.
    if (self->searchText.text().isEmpty()) self->shownInvoices = self->invoices;
    self->isLoadingMore.set(false);
  }
  self->update();
}

// ---- approval and rejection -------------------------------------------------------------------

void InvoicesCon::setOwnApproval(const QString& invoiceID, const QString& value) {
  // Found by reading, then written once: writing through a list that another holds copies it
  // whole, and the shown list is most often the loaded one itself.
  const bool shownIsLoaded = shownInvoices.isSharedWith(invoices);
  auto set = [&](QList<InvoicesModel>& list) {
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const InvoicesModel& invoice) {
      return invoice.idText() == invoiceID;
    });
    // Normal for the shown list while a search hides the invoice.
    if (found == list.cend()) return;
    // The non-const index is the point where a shared list gets copied; a list without a match is
    // left uncopied.
    InvoicesModel& invoice = list[found - list.cbegin()];
    (writesSecondApproval() ? invoice.invoiceApprove2 : invoice.invoiceApprove1) = value;
  };
  set(invoices);
  // Writing to invoices may already have parted the two lists, so the flag had to be read before
  // it. Assigning makes them share one buffer again, where a second write would leave two full
  // lists in memory.
  if (shownIsLoaded)
    shownInvoices = invoices;
  else
    set(shownInvoices);
  emit invoiceChanged(invoiceID);
}

QCoro::Task<> InvoicesCon::approveFunction(QString invoiceID) {
  return approve(Self(this), std::move(invoiceID));
}

QCoro::Task<> InvoicesCon::approve(Self self, QString invoiceID) {
  // loadingMap holds the ids at work, so a second approval of the same invoice ends here while
  // other invoices can proceed.
  if (!self || self->loadingMap.contains(invoiceID)) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->loadingMap.insert(invoiceID);
  self->update();
  // The same text is sent and later put in the list; as it is no longer "Pending", visibleApprov
  // turns false for this invoice.
  const QString approval = QStringLiteral("Approved By - ") + self->userName;
  const ApiRequest request =
      drug_store_requests::approveInvoice(self->writesSecondApproval(), invoiceID, approval);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await CrudUpdate(*host).postData(request);
  } catch (const std::exception& error) {
    qCInfo(lcInvoices) << "the approval was not sent:" << error.what();
  }
  if (!self) co_return;
  if (reply && crud_detail::isSuccess(*reply)) self->setOwnApproval(invoiceID, approval);
  // Taken out after failure as well as success; an id left behind would block later approvals of
  // this invoice.
  self->loadingMap.remove(invoiceID);
  self->update();
}

QString InvoicesCon::rejectionNotice(const QString& drugstoreNames, const QString& pharmacyName) const {
  return QStringLiteral("The invoice ") + drugstoreNames + QStringLiteral(" related to ") + pharmacyName +
         QStringLiteral(" has been rejected by ") + userName + QStringLiteral(" for this reason:\n") +
         reason.text() + QStringLiteral(".\n") +
         QStringLiteral("Please correct the issue and re-upload the invoice.");
}

QCoro::Task<> InvoicesCon::rejectInvoice(QString invoiceID, QString imageName, QString invoiceById,
                                         QString drugstoreNames, QString pharmacyName) {
  return reject(Self(this), std::move(invoiceID), std::move(imageName), std::move(invoiceById),
                std::move(drugstoreNames), std::move(pharmacyName));
}

QCoro::Task<> InvoicesCon::reject(Self self, QString invoiceID, QString imageName, QString invoiceById,
                                  QString drugstoreNames, QString pharmacyName) {
  if (!self || self->rejectLoadingMap.contains(invoiceID)) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Tested before the id is marked, so this early end leaves no mark to clear.
  if (self->reason.text().isEmpty()) {
    snackException(*host, QStringLiteral("Please fill in the reason for rejecting the invoice"));
    co_return;
  }
  self->rejectLoadingMap.insert(invoiceID);
  self->update();
  // Composed before the await, as the reason field can change while the request runs.
  const QString content = self->rejectionNotice(drugstoreNames, pharmacyName);
  const ApiRequest request = drug_store_requests::refuseInvoice(invoiceID, imageName);
  try {
    const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
    AppHost::alive(host);
    if (self && reply && crud_detail::isSuccess(*reply)) {
      // The server has deleted it: the card says so whatever becomes of the notice.
      self->setOwnApproval(invoiceID, kRejection);
      // If sending the notice throws, the success message is skipped, but the card already shows
      // the rejection.
      co_await SendNotificationService(*host).sendForByUserID(QStringLiteral("Invoice Rejected"),
                                                              QStringLiteral("The invoice has been rejected"),
                                                              invoiceById, content);
      AppHost::alive(host);
      snackException(*host, QStringLiteral("Invoice rejected successfully"), true, QStringLiteral("Success"));
    } else if (self) {
      snackException(
          *host, QStringLiteral("The invoice was not rejected because of an error. Please try again later."));
    }
  } catch (const std::exception& error) {
    // The request layer has told the user.
    qCInfo(lcInvoices) << "the rejection ended early:" << error.what();
  }
  if (!self) co_return;
  // Reached after the catch block too, so a rejection that failed can be tried again.
  self->rejectLoadingMap.remove(invoiceID);
  self->update();
}

// ---- search -----------------------------------------------------------------------------------

void InvoicesCon::filterInvoices(const QString& text, const QString& criterion) {
  if (text.isEmpty()) {
    shownInvoices = invoices;
  } else {
    // Filled anew, which leaves invoices untouched even if the two shared a buffer. The order of
    // the loaded list is kept.
    shownInvoices.clear();
    for (const InvoicesModel& invoice : std::as_const(invoices))
      if (matches(invoice, text, criterion)) shownInvoices << invoice;
  }
  update();
}

void InvoicesCon::updateSelectedFilter(const QString& criterion) {
  selectedFilter = criterion;
  // Runs the current search text again, since rows found under the old criterion need not match
  // the new one.
  filterInvoices(searchText.text(), criterion);
}

// ---- the PDF ----------------------------------------------------------------------------------

QCoro::Task<> InvoicesCon::downloadAndOpenFile(QString fileName) {
  // Hands over the loadingMap that approve also uses for its ids, along with the progress value
  // and the page as a QPointer, since the page can close before the download ends.
  return openWithMarks(m_host, QPointer<platform::Controller>(this), &loadingMap, &downloadProgress,
                       QStringLiteral("drug_store"), std::move(fileName));
}
