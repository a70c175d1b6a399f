#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class InvoicesCon;
struct InvoicesModel;
namespace platform {
class CardList;
class PageContext;
class Section;
}  // namespace platform

// "/InvoicesView", "Invoices": the invoice list of InvoicesCon, the search over the loaded
// invoices, a card per invoice with its PDF and, where the user's approval is pending, "Approve"
// and "Reject", and "Load More" at the end. The cards are drawn as they come into view, and again
// only when what they show changed.
//
// Object names: "invoicesView", "invoiceSearchField", "invoiceFilterMenu", "invoiceList", "invoiceCard",
// "approveInvoice", "rejectInvoice", "viewInvoicePdf", "loadMoreInvoices", "rejectReasonField".
class InvoicesView : public QWidget {
  Q_OBJECT
 public:
  InvoicesView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildSearchRow();
  void refresh();
  void refreshFooter();
  QWidget* buildActions(const InvoicesModel& invoice);
  void askToReject(const InvoicesModel& invoice);

  AppHost& m_host;
  QPointer<InvoicesCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::Section* m_search = nullptr;
  platform::CardList* m_cards = nullptr;
  int m_footerLoading = -1;  // what the footer shows: 1 the spinner, 0 "Load More", -1 nothing yet
};
