/*
 * Builds the page in two steps: the constructor lays out the bar, the picture and the mode menu,
 * and buildRest() adds the fields, verdict, cards and button on a later turn. The state lives in
 * CheckInvoiceCon: the widgets write into it through text controllers and callbacks, and its
 * updated signal and its download progress both lead to refresh(). That redraws by key, so a part
 * whose key has not changed keeps its widget. Callbacks hold the controller through a QPointer and
 * test it before use.
 */
#include "view/drug_store/check_invoice_view.h"

#include "app_host.h"
#include "control/drug_store/check_invoice_con.h"
#include "model/class/number_formated.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/shown_picture.h"
#include "model/theme/app_colors.h"
#include "view/auth/auth_picture.h"
#include "view/drug_store/cached_entry_row.h"
#include "view/drug_store/invoice_card.h"
#include "view/drug_store/invoice_widget.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/section.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kPicture = QStringLiteral(":/assets/img/Checking_boxes.png");
constexpr int kPictureHeight = 250;

// The button's callback is a plain lambda, not a coroutine, so it has to return a task even when
// there is nothing to do; this one is finished at once.
QCoro::Task<> nothing() { co_return; }

// The text lives in the controller passed in, not in the field, so building the fields anew does
// not by itself lose what was typed.
CustomTextFormField* numberField(TextController* controller, const char* label, const char* name) {
  CustomTextFormField::Options options;
  options.label = QString::fromLatin1(label);
  options.keyboard = KeyboardKind::number;
  options.maxLines = 1;
  options.formatters = Formatters{std::make_shared<ArabicToWesternNumberFormatter>()};
  options.objectName = QString::fromLatin1(name);
  return new CustomTextFormField(controller, options);
}
}  // namespace

QWidget* CheckInvoiceView::build(AppHost& host, platform::PageContext& context) {
  return new CheckInvoiceView(host, context);
}

// Takes the same path and height as the authPicture() call in the constructor; the two must change
// together, or the picture decoded ahead is not the one shown.
ShownPicture CheckInvoiceView::picture() { return authPictureShown(kPicture, kPictureHeight); }

CheckInvoiceView::CheckInvoiceView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("checkInvoiceView"));
  m_controller = pageController<CheckInvoiceCon>(host, context);
  // The frame first, the parts into it: a part built apart and moved under the page takes the
  // page's style again, with all its children.
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 16, 10, 24);
  column->setSpacing(10);
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Check Invoice"), true),
                                     .body = new ResponsiveDesign(box)},
                                    this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  column->addWidget(authPicture(kPicture, kPictureHeight, QStringLiteral("checkPicture")));
  CheckInvoiceCon* c = m_controller;
  if (!c) return;
  const QPointer<CheckInvoiceCon> controller(c);
  CustomDropMenuOptions mode;
  mode.label = QStringLiteral("Search By");
  mode.items = QVariantList{CheckInvoiceCon::byNumber, CheckInvoiceCon::byId};
  mode.selectedItem = c->searchBy;
  mode.onChanged = [controller](const QVariant& item) {
    if (controller) controller->updateForm(item.toString());
  };
  auto* modeMenu = new CustomDropMenu(mode);
  modeMenu->setObjectName(QStringLiteral("checkModeMenu"));
  column->addWidget(modeMenu);
  // The fields, the verdict, the cards and the button two turns later: the whole page in the tap's
  // turn took 23 ms.
  platform::buildPartsLater(this, {[this, column] { buildRest(column); }});
}

void CheckInvoiceView::buildRest(QVBoxLayout* column) {
  CheckInvoiceCon* c = m_controller;
  if (!c) return;
  const QPointer<CheckInvoiceCon> controller(c);
  // Made whole before it joins the page, and shown at once: its parts are polished in this turn, in
  // one pass, and its controls keep among themselves the order of Tab they have always had (the
  // button, then the fields the controller's state called for).
  auto* rest = new QWidget;
  rest->setObjectName(QStringLiteral("checkInvoiceRest"));
  auto* part = new QVBoxLayout(rest);
  part->setContentsMargins(0, 0, 0, 0);
  part->setSpacing(column->spacing());
  m_fields = new platform::Section;
  part->addWidget(m_fields);
  m_verdict = new platform::Section;
  part->addWidget(m_verdict);
  // The cards are part of the page, which scrolls them.
  m_cards = new platform::CardList;
  m_cards->setObjectName(QStringLiteral("checkInvoiceCards"));
  m_cards->setSpacing(6);
  m_cards->setScrollsWithPage(true);
  part->addWidget(m_cards);
  auto* check = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->checkInvoice();
      },
      AppColors::accent(), QStringLiteral("Check"));
  check->button()->setObjectName(QStringLiteral("checkInvoice"));
  part->addWidget(check, 0, Qt::AlignHCenter);
  // Connected once the three parts exist. Nothing was listened to before, so the direct refresh()
  // below also picks up what changed since the constructor, and it fills the parts before they
  // join the page.
  connect(c, &platform::Controller::updated, this, &CheckInvoiceView::refresh);
  connect(&c->downloadProgress, &platform::ObservableBase::changed, this, &CheckInvoiceView::refresh);
  refresh();
  column->addWidget(rest);
  column->addStretch(1);
  // Qt by itself shows a widget added to a visible page's layout only in a later event.
  rest->show();
}

void CheckInvoiceView::refresh() {
  CheckInvoiceCon* c = m_controller;
  // m_fields stands for all three parts: buildRest() sets them together before it connects a
  // signal.
  if (!c || !m_fields) return;
  // Keyed by the mode and by the text, so the steps of a download, which also end up here, leave
  // both sections as they are. The verdict's icon and colour are read when the text changes.
  m_fields->rebuild(c->searchBy, [this](QWidget*) { return buildFields(); });
  m_verdict->rebuild(c->responseText, [this](QWidget*) { return buildVerdict(); });
  const QPointer<CheckInvoiceCon> controller(c);
  // An empty list goes in when nothing was found, so the cards of an earlier check do not linger.
  m_cards->setVisible(c->isFound);
  m_cards->setRows(platform::cardRows(
      c->isFound ? c->invoices : QList<InvoicesModel>(),
      [](const InvoicesModel& invoice) { return invoice.idText(); },
      [controller](const InvoicesModel& invoice) {
        QString key = QString::fromUtf8(QJsonDocument(invoice.toJson()).toJson(QJsonDocument::Compact));
        // card() makes the same test on the same file name, and the two must agree: entering
        // loadingMap alters the key, and the button gives way to the progress. A progress of 0.426
        // adds "|43"; 0.421 and 0.424 both add "|42", so nothing is redrawn between them.
        if (controller && controller->loadingMap.contains(invoice.invoiceImage.value_or(QString())))
          key += u'|' + QString::number(std::lround(controller->downloadProgress.get() * 100));
        return key;
      },
      [this](const InvoicesModel& invoice) { return card(invoice); }));
}

QWidget* CheckInvoiceView::buildFields() {
  // refresh() has tested the controller before it asks for the fields, so there is no test here.
  CheckInvoiceCon* c = m_controller;
  const QPointer<CheckInvoiceCon> controller(c);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // One field for the ID; any other mode gets the store menu and the invoice number.
  if (c->searchBy == CheckInvoiceCon::byId) {
    column->addWidget(numberField(&c->invoiceId, "Invoice ID", "checkInvoiceIdField"));
    return box;
  }
  CustomDropMenuOptions store;
  store.label = QStringLiteral("Drug Store");
  store.textAlign = Qt::AlignRight;
  store.searchable = true;
  store.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    // The capture is read before the coroutine first suspends; search is taken by value, so the
    // coroutine keeps its own copy while it waits.
    if (!controller) co_return QVariantList();
    co_return co_await controller->getDrugStoreName(search);
  };
  store.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("name")).toString();
  };
  store.itemView = [](const QVariant& item, bool selected) {
    return entryRow(item.toMap(), selected, false);
  };
  store.onChanged = [controller](const QVariant& item) {
    if (controller) controller->drugStore.setText(item.toMap().value(QStringLiteral("name")).toString());
  };
  auto* menu = new CustomDropMenu(store);
  menu->setObjectName(QStringLiteral("checkDrugStoreMenu"));
  column->addWidget(menu);
  column->addWidget(numberField(&c->invoiceNumber, "Invoice No.", "checkInvoiceNumberField"));
  return box;
}

QWidget* CheckInvoiceView::buildVerdict() {
  CheckInvoiceCon* c = m_controller;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("checkVerdict"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  row->addStretch(1);
  // A zero icon code leaves the text to stand alone.
  if (c->responseIcon) {
    auto* icon = new QLabel(AppIcons::glyph(c->responseIcon));
    icon->setFont(AppIcons::font(20));
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, c->responseColor);
    icon->setPalette(palette);
    row->addWidget(icon);
  }
  QLabel* text = plainLabel(c->responseText, QStringLiteral("checkVerdictText"));
  QFont font = text->font();
  font.setPixelSize(15);
  text->setFont(font);
  QPalette palette = text->palette();
  palette.setColor(QPalette::WindowText, c->responseColor);
  text->setPalette(palette);
  row->addWidget(text);
  row->addStretch(1);
  return box;
}

QWidget* CheckInvoiceView::card(const InvoicesModel& invoice) {
  CheckInvoiceCon* c = m_controller;
  // This is handed to the card list as a builder, so it tests the controller itself instead of
  // relying on refresh().
  if (!c) return nullptr;
  const QPointer<CheckInvoiceCon> controller(c);
  const QString file = invoice.invoiceImage.value_or(QString());
  QWidget* actions = nullptr;
  if (c->loadingMap.contains(file)) {
    // There is one progress value for the page, so with two files in loadingMap both cards show
    // the same figure.
    actions = invoiceDownloadProgress(c->downloadProgress.get());
  } else {
    auto* pdf =
        new QPushButton(fontIcon(invoice_icons::kImage, 20, AppColors::accent()), QStringLiteral("View PDF"));
    pdf->setObjectName(QStringLiteral("viewInvoicePdf"));
    pdf->setFlat(true);
    // The file name is copied into the handler: invoice is a reference that need not outlive this
    // call.
    connect(pdf, &QPushButton::clicked, this, [controller, file] {
      if (controller) platform::spawn("opening an invoice", controller->downloadAndOpenFile(file));
    });
    actions = pdf;
  }
  return invoiceCard(invoice, actions);
}
