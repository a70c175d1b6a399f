#pragma once

#include "model/class/invoices_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

class AppHost;

// The invoice check: has this invoice been processed? The user names it by its drug store and the
// store's invoice number, or by its number on the server; a found invoice shows its cards, whose
// PDFs open as in the invoice list. Nothing changes on the server.
class CheckInvoiceCon : public platform::Controller {
  Q_OBJECT
 public:
  static inline const QString byNumber = QStringLiteral("Invoice No.");
  static inline const QString byId = QStringLiteral("Invoice ID");

  explicit CheckInvoiceCon(AppHost& host, QObject* parent = nullptr);
  ~CheckInvoiceCon() override;
  void onInit() override;

  QString searchBy;
  TextController drugStore;      // the chosen drug store's name
  TextController invoiceNumber;  // the drug store's invoice number
  TextController invoiceId;

  bool isFound = false;
  QList<InvoicesModel> invoices;  // of the last successful check
  QString responseText;
  QColor responseColor = Qt::white;
  char16_t responseIcon = 0;  // none until the first verdict
  QSet<QString> loadingMap;
  platform::Observable<double> downloadProgress{0.0};

  // Another mode: the three fields empty, the last verdict and cards stay.
  void updateForm(const QString& mode);
  // The cached drug stores whose name contains `search`.
  QCoro::Task<QVariantList> getDrugStoreName(QString search);
  QCoro::Task<> checkInvoice();
  QCoro::Task<> downloadAndOpenFile(QString fileName);

 private:
  using Self = QPointer<CheckInvoiceCon>;
  static QCoro::Task<> check(Self self);

  AppHost& m_host;
};
