/*
 * Shows the controller's invoices as cards below a search row, and sends approvals, rejections,
 * downloads and requests for more invoices back to the controller. The constructor builds the
 * search section, the list and its status wrapper, then connects the controller's signals to
 * refresh. Refresh hands the list its rows, each with an id, a key of what it shows and a function
 * that builds its card, and then sees to the footer. Loading marks and progress live in the
 * controller, so cards are built anew from them and not altered in place.
 */
#include "view/drug_store/invoices_view.h"

#include "app_host.h"
#include "control/drug_store/invoices_con.h"
#include "model/design/buttondownload.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/search_list.h"
#include "model/design/waiting.h"
#include "model/design/wrapping_row.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "view/drug_store/invoice_card.h"
#include "view/drug_store/invoice_widget.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/section.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
using namespace invoice_icons;
constexpr char16_t kSearch = 0xE8B6;  // search

// A task that is finished at once, for a callback that must return one although its controller is
// gone.
QCoro::Task<> nothing() { co_return; }

const QColor kRed = QColor::fromRgba(0xFFF44336);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);

QPushButton* actionButton(const QString& text, char16_t icon, const QColor& iconColor, const char* name) {
  auto* button = new QPushButton(fontIcon(icon, 20, iconColor), text);
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  return button;
}

// What stands in an action's place while it runs: as large as the action's icon and in the card's
// text colour (the accent is too pale on a white card to be seen).
QWidget* actionSpinner() {
  auto* spinner = new WaitingIndicator(24, QApplication::palette().color(QPalette::WindowText));
  spinner->setMinimumHeight(32);
  return spinner;
}

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

// What a card shows, as small as tells the difference: its record and the marks on it.
QString cardKey(const InvoicesCon& c, const InvoicesModel& invoice) {
  // A missing image becomes an empty name, just as in buildActions, so the key and the card look
  // up the same mark.
  const QString file = invoice.invoiceImage.value_or(QString());
  const bool downloading = c.loadingMap.contains(file);
  // The progress enters the key as a whole percent and only while this card's own file is marked,
  // so another file's download leaves this key alone. At 0.426 the record is followed by "|43|"
  // and the three marks; with no download, no action running and approval open, it is followed by
  // "|-|--v".
  return QString::fromUtf8(QJsonDocument(invoice.toJson()).toJson(QJsonDocument::Compact)) + u'|' +
         (downloading ? QString::number(std::lround(c.downloadProgress.get() * 100)) : QStringLiteral("-")) +
         u'|' + (c.loadingMap.contains(invoice.idText()) ? u'a' : u'-') +
         (c.rejectLoadingMap.contains(invoice.idText()) ? u'r' : u'-') +
         (c.visibleApprov(invoice) ? u'v' : u'-');
}
}  // namespace

QWidget* InvoicesView::build(AppHost& host, platform::PageContext& context) {
  return new InvoicesView(host, context);
}

InvoicesView::InvoicesView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("invoicesView"));
  m_controller = pageController<InvoicesCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 16);
  column->setSpacing(8);
  // Without a controller the section, the list and the status wrapper stay null and nothing is
  // connected. Refresh therefore tests the controller before it touches them.
  if (m_controller) {
    m_search = new platform::Section;
    column->addWidget(m_search);
    m_cards = cardList(QStringLiteral("invoiceList"));
    m_handling = new HandlingWidget(m_controller->statusRequest, m_cards);
    column->addWidget(m_handling, 1);
    connect(m_controller, &platform::Controller::updated, this, &InvoicesView::refresh);
    // The loading flag and the progress are observables with signals of their own, so they are
    // connected besides the controller's updated signal.
    connect(&m_controller->isLoadingMore, &platform::ObservableBase::changed, this, &InvoicesView::refresh);
    connect(&m_controller->downloadProgress, &platform::ObservableBase::changed, this,
            &InvoicesView::refresh);
    // Shows what the controller already holds. It has to follow the creation of the three widgets,
    // which refresh uses without a null check.
    refresh();
  }
  // The page's own scrolling is off because the body holds a list that takes the remaining height.
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Invoices"), true), .body = body, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

void InvoicesView::refresh() {
  InvoicesCon* c = m_controller;
  if (!c) return;
  // The filter is the section's key because the search field's label and text direction depend on
  // it and are fixed when the row is built.
  m_search->rebuild(c->selectedFilter, [this](QWidget*) { return buildSearchRow(); });
  m_handling->setStatus(c->statusRequest);
  const QPointer<InvoicesCon> controller(c);
  // The functions given here can run after this refresh has returned, when a card comes into view.
  // That is why both test the controller again and do not use the plain pointer above.
  platform::CardList::Rows rows = platform::cardRows(
      c->shownInvoices, [](const InvoicesModel& invoice) { return invoice.idText(); },
      [controller](const InvoicesModel& invoice) {
        return controller ? cardKey(*controller, invoice) : QString();
      },
      [this](const InvoicesModel& invoice) -> QWidget* {
        if (!m_controller) return nullptr;
        return invoiceCard(invoice, buildActions(invoice));
      });
  // The separator keeps the two parts apart: without it, filter "ab" with text "c" would give the
  // same selection as "a" with "bc".
  rows.selection = c->selectedFilter + u'\x1f' + c->searchText.text();
  m_cards->setRows(std::move(rows));
  refreshFooter();
}

// Called from refresh after its test of the controller, so the pointer is used here without
// another one.
void InvoicesView::refreshFooter() {
  InvoicesCon* c = m_controller;
  const int loading = c->isLoadingMore.get() ? 1 : 0;
  // Replaces the footer only when the flag flips. The field starts at -1, so the first call builds
  // a footer in either case; a later refresh caused by download progress, with the flag still 0,
  // stops here and leaves the button in place.
  if (loading == m_footerLoading) return;
  m_footerLoading = loading;
  if (loading) {
    m_cards->setFooter(new WaitingIndicator(25));
    return;
  }
  const QPointer<InvoicesCon> controller(c);
  auto* more = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // This lambda is not a coroutine itself: it passes on the task made by fetchInvoices, so
        // its captures are not needed once it has returned.
        if (!controller) return nothing();
        return controller->fetchInvoices(true);
      },
      AppColors::accent(), QStringLiteral("Load More"));
  more->button()->setObjectName(QStringLiteral("loadMoreInvoices"));
  m_cards->setFooter(more);
}

QWidget* InvoicesView::buildSearchRow() {
  InvoicesCon* c = m_controller;
  const QPointer<InvoicesCon> controller(c);
  // The criterion beside the search, or under it on a window too narrow for both.
  auto* row = new WrappingRow(8);
  row->setObjectName(QStringLiteral("invoiceSearchRow"));
  WrappingRow* layout = row;
  CustomTextFormField::Options search;
  search.label = QStringLiteral("Search By ") + c->selectedFilter;
  search.maxLines = 1;
  search.prefixIcon = kSearch;
  // Compares with the filter's text as shown in the menu, so renaming that filter means changing
  // this line too, or the field would run left to right.
  search.textDirection =
      c->selectedFilter == QLatin1String("Pharmacy Name") ? Qt::RightToLeft : Qt::LeftToRight;
  search.onChanged = [controller](const QString& text) {
    // Asks the controller for the filter at the moment of typing instead of keeping the one the
    // row was built with.
    if (controller) controller->filterInvoices(text, controller->selectedFilter);
  };
  search.objectName = QStringLiteral("invoiceSearchField");
  // The field edits the controller's own searchText, the same text that refresh puts into the
  // list's selection.
  auto* field = new CustomTextFormField(&c->searchText, search);
  // Room for its label and a few characters; narrower, it goes on a line of its own.
  field->setMinimumWidth(200);
  layout->addWidget(field, 1);
  CustomDropMenuOptions filter;
  filter.items = variants(InvoicesCon::filters);
  filter.selectedItem = c->selectedFilter;
  filter.onChanged = [controller](const QVariant& item) {
    if (controller) controller->updateSelectedFilter(item.toString());
  };
  auto* menu = new CustomDropMenu(filter);
  menu->setObjectName(QStringLiteral("invoiceFilterMenu"));
  // 150 wide, or as wide as "Pharmacy Name" needs to be read whole.
  menu->setFixedWidth(qMax(150, menu->wholeTextWidth()));
  layout->addWidget(menu);
  return row;
}

QWidget* InvoicesView::buildActions(const InvoicesModel& invoice) {
  InvoicesCon* c = m_controller;
  const QPointer<InvoicesCon> controller(c);
  const QString file = invoice.invoiceImage.value_or(QString());
  // The loading map holds two kinds of key: file names for downloads, tested here, and invoice ids
  // for approvals, tested below. While the file is marked, the progress stands in for all the
  // actions, "Approve" and "Reject" included.
  if (c->loadingMap.contains(file)) return invoiceDownloadProgress(c->downloadProgress.get());
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const QString id = invoice.idText();
  if (c->visibleApprov(invoice)) {
    auto* approval = new QVBoxLayout;
    if (c->loadingMap.contains(id)) {
      approval->addWidget(actionSpinner());
    } else {
      QPushButton* approve = actionButton(QStringLiteral("Approve"), kCheckCircle, kGreen, "approveInvoice");
      // The id is copied into the callback because the click comes long after this function and
      // its reference to the invoice are done with.
      connect(approve, &QPushButton::clicked, this, [controller, id] {
        if (controller) platform::spawn("approving an invoice", controller->approveFunction(id));
      });
      approval->addWidget(approve);
    }
    // Rejecting has a map of its own, so one of the two actions can show its spinner while the
    // other is still a button.
    if (c->rejectLoadingMap.contains(id)) {
      approval->addWidget(actionSpinner());
    } else {
      QPushButton* reject = actionButton(QStringLiteral("Reject"), kCancel, kRed, "rejectInvoice");
      // Copies the whole invoice, since the dialog needs several of its fields. With the view as
      // context, the connection ends when the view is destroyed.
      connect(reject, &QPushButton::clicked, this, [this, invoice] { askToReject(invoice); });
      approval->addWidget(reject);
    }
    row->addLayout(approval);
  }
  QPushButton* pdf = actionButton(QStringLiteral("View PDF"), kImage, AppColors::accent(), "viewInvoicePdf");
  connect(pdf, &QPushButton::clicked, this, [controller, file] {
    if (controller) platform::spawn("opening an invoice", controller->downloadAndOpenFile(file));
  });
  row->addWidget(pdf);
  return box;
}

// Builds the dialog's body and hands it over with the action for "Ok". Nothing is sent to the
// controller before that action runs.
void InvoicesView::askToReject(const InvoicesModel& invoice) {
  InvoicesCon* c = m_controller;
  if (!c) return;
  const QPointer<InvoicesCon> controller(c);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  QLabel* title = plainLabel(QStringLiteral("Attention !!"), QStringLiteral("dialogTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  QLabel* text = plainLabel(QStringLiteral("Rejecting this invoice will result in its deletion, and the user "
                                           "will be notified to re-upload it."),
                            QStringLiteral("dialogText"));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);
  CustomTextFormField::Options reason;
  reason.label = QStringLiteral("Reason for refuse");
  // The field belongs to the controller's reject form and edits its reason directly, which is why
  // rejectInvoice is given neither of them below.
  reason.form = &c->rejectFormKey;
  reason.objectName = QStringLiteral("rejectReasonField");
  reason.validator = [](const QString& value) -> std::optional<QString> {
    if (value.isEmpty()) return QStringLiteral("Please enter a reason for refuse");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&c->reason, reason));
  DialogWithBtnOptions options;
  options.body = body;
  // The values are taken out before the dialog opens, so the action for "Ok" does not rely on the
  // invoice reference.
  const QString id = invoice.idText();
  const QString image = invoice.invoiceImage.value_or(QString());
  // A missing number or name is passed as the text "null", while a missing image above becomes an
  // empty text. An id of 7 is passed as "7".
  const QString by = invoice.invoiceById ? QString::number(*invoice.invoiceById) : QStringLiteral("null");
  const QString stores = invoice.invoiceDrugstoreName.value_or(QStringLiteral("null"));
  const QString pharmacy = invoice.pharmacyName.value_or(QStringLiteral("null"));
  dialogWithBtn(
      m_host, DialogKind::warning, QStringLiteral("Attention !!"), QStringLiteral("Cancel"), {},
      QStringLiteral("Ok"),
      [controller, id, image, by, stores, pharmacy] {
        if (controller)
          platform::spawn("rejecting an invoice", controller->rejectInvoice(id, image, by, stores, pharmacy));
      },
      options);
}
