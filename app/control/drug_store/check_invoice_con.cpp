#include "control/drug_store/check_invoice_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/drug_store/cached_lists.h"
#include "control/drug_store/drug_store_requests.h"
#include "model/function/download_and_open.h"

#include "platform/tasks/release_in_background.h"

namespace {
constexpr char16_t kCheckCircle = 0xE86C;  // check_circle
constexpr char16_t kCancel = 0xE5C9;       // cancel
}  // namespace

CheckInvoiceCon::CheckInvoiceCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), drugStore(this), invoiceNumber(this), invoiceId(this), m_host(host) {}

// A long list of invoices is freed on a worker when the page goes.
CheckInvoiceCon::~CheckInvoiceCon() { platform::releaseInBackground(std::move(invoices)); }

void CheckInvoiceCon::onInit() { searchBy = byNumber; }

void CheckInvoiceCon::updateForm(const QString& mode) {
  searchBy = mode;
  drugStore.clear();
  invoiceNumber.clear();
  invoiceId.clear();
  update();
}

QCoro::Task<QVariantList> CheckInvoiceCon::getDrugStoreName(QString search) {
  return searchCachedList(m_host, QStringLiteral("drugStoreName"), QStringLiteral("drugStoreList"),
                          std::move(search), false);
}

QCoro::Task<> CheckInvoiceCon::checkInvoice() { return check(Self(this)); }

QCoro::Task<> CheckInvoiceCon::check(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request =
      self->searchBy == byId
          ? drug_store_requests::checkInvoiceById(self->invoiceId.text())
          : drug_store_requests::checkInvoiceByNumber(self->drugStore.text().trimmed() + QStringLiteral("-") +
                                                      self->invoiceNumber.text().trimmed());
  // The backend not reached: the request layer has said so, and the verdict stays as it was.
  RequestResult<QList<InvoicesModel>> result =
      co_await CrudUpdate(*host).newfetchDataWithModelAndList<InvoicesModel>(request,
                                                                             &InvoicesModel::fromJson);
  if (!self) {
    // The page went while the list came: its records are freed on a worker.
    platform::releaseInBackground(std::move(result));
    co_return;
  }
  // No invoice found is no processed invoice, whatever the status says.
  if (!result.isFailure() && !result.value().isEmpty()) {
    self->isFound = true;
    // The invoices of an earlier check go on a worker.
    platform::releaseInBackground(std::exchange(self->invoices, std::move(result.value())));
    self->responseText = QStringLiteral("This invoice has already been processed.");
    self->responseColor = QColor::fromRgba(0xFF4CAF50);
    self->responseIcon = kCheckCircle;
  } else {
    self->isFound = false;
    self->responseText = QStringLiteral("This invoice is not supported");
    self->responseColor = QColor::fromRgba(0xFFF44336);
    self->responseIcon = kCancel;
  }
  self->update();
}

QCoro::Task<> CheckInvoiceCon::downloadAndOpenFile(QString fileName) {
  return openWithMarks(m_host, QPointer<platform::Controller>(this), &loadingMap, &downloadProgress,
                       QStringLiteral("drug_store"), std::move(fileName));
}
