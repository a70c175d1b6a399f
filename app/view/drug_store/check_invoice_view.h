#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class QVBoxLayout;
struct ShownPicture;
class CheckInvoiceCon;
struct InvoicesModel;
namespace platform {
class PageContext;
class CardList;
class Section;
}  // namespace platform

// "/CheckInvoiceView", "Check Invoice": the mode, its fields, the verdict and, for a processed
// invoice, its cards with "View PDF"; "Check" asks the server. All but the picture and the mode are
// built on the turns after the page (see platform::buildPartsLater).
//
// Object names: "checkInvoiceView", "checkModeMenu", "checkDrugStoreMenu", "checkInvoiceNumberField",
// "checkInvoiceIdField", "checkVerdict", "checkInvoice", "invoiceCard", "viewInvoicePdf".
class CheckInvoiceView : public QWidget {
  Q_OBJECT
 public:
  CheckInvoiceView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  // The picture heading the page, for decoding ahead of it.
  static ShownPicture picture();

 private:
  void buildRest(QVBoxLayout* column);
  void refresh();
  QWidget* buildFields();
  QWidget* buildVerdict();
  QWidget* card(const InvoicesModel& invoice);

  AppHost& m_host;
  QPointer<CheckInvoiceCon> m_controller;
  platform::Section* m_fields = nullptr;
  platform::Section* m_verdict = nullptr;
  platform::CardList* m_cards = nullptr;
};
