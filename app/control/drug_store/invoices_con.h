#pragma once

#include "model/class/invoices_model.h"
#include "model/class/statusrequest.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class AppHost;

// The invoice list: the invoices of the user's zone (every zone for rule "2"), fifty a page, with a
// search over the loaded ones, their PDFs, and the two approvals: the first a supervisor's, the
// second a company-wide user's. Either may reject an invoice instead, which deletes it on the
// server and tells the uploader why.
//
// Paging: the first load fills the list (an empty page too) and moves `offset` on by 50; each
// "Load More" that brings rows appends them and moves it on, one that brings none says so once. A
// first page that cannot be had because the backend is out of reach leaves the list in the
// no-internet state (serverfailure).
class InvoicesCon : public platform::Controller {
  Q_OBJECT
 public:
  static constexpr int limit = 50;
  static inline const QStringList filters{QStringLiteral("ID"), QStringLiteral("Invoice No."),
                                          QStringLiteral("Pharmacy Name")};

  explicit InvoicesCon(AppHost& host, QObject* parent = nullptr);
  ~InvoicesCon() override;
  void onInit() override;

  QString userZone;
  QString userRule;
  QString userPosition;
  QString userName;

  QList<InvoicesModel> invoices;       // every record loaded, in the order received
  QList<InvoicesModel> shownInvoices;  // `invoices`, or the result of the last search
  StatusRequest statusRequest = StatusRequest::loading;
  int offset = 0;
  platform::Observable<bool> isLoadingMore{false};
  QSet<QString> loadingMap;        // file names downloading, invoice ids being approved
  QSet<QString> rejectLoadingMap;  // invoice ids being rejected
  platform::Observable<double> downloadProgress{0.0};

  TextController reason;  // the rejection's reason, kept from one dialog to the next
  TextController searchText;
  FormState rejectFormKey;
  QString selectedFilter = QStringLiteral("ID");

  QCoro::Task<> fetchInvoices(bool isLoadMore = false);
  // Whether the invoice's approval column shows: the approval this user gives (the second for
  // rule "2", else the first, given by supervisors) is still pending.
  bool visibleApprov(const InvoicesModel& invoice) const;
  QCoro::Task<> approveFunction(QString invoiceID);
  QCoro::Task<> rejectInvoice(QString invoiceID, QString imageName, QString invoiceById,
                              QString drugstoreNames, QString pharmacyName);
  void filterInvoices(const QString& text, const QString& criterion);
  void updateSelectedFilter(const QString& criterion);
  // Opens the invoice's PDF from the upload folder "drug_store", downloading it once.
  QCoro::Task<> downloadAndOpenFile(QString fileName);

  // The rejection notice's content for these names, as the uploader reads it.
  QString rejectionNotice(const QString& drugstoreNames, const QString& pharmacyName) const;

 signals:
  // One card's record changed (its approval): only that card needs drawing again.
  void invoiceChanged(const QString& invoiceID);

 private:
  using Self = QPointer<InvoicesCon>;
  static QCoro::Task<> fetch(Self self, bool isLoadMore);
  static QCoro::Task<> approve(Self self, QString invoiceID);
  static QCoro::Task<> reject(Self self, QString invoiceID, QString imageName, QString invoiceById,
                              QString drugstoreNames, QString pharmacyName);
  bool writesSecondApproval() const { return userRule == QLatin1String("2"); }
  // Sets the approval this user writes on the invoice `invoiceID`, and redraws its card.
  void setOwnApproval(const QString& invoiceID, const QString& value);

  AppHost& m_host;
};
