/*
 * Builds the form for uploading one invoice or a list of invoices and keeps it in step with
 * DurgStoreFormCon, which holds the entered values and the flags. buildForm() lays out the fixed
 * fields and the empty sections once; the updated signal then runs refresh(), where each section
 * is rebuilt under a key taken from the controller's state, so that an unchanged key leaves its
 * widgets alone. Choices go back through onChanged callbacks, typed text through the controller's
 * text controllers. Upload progress has a signal of its own and touches just the progress block.
 */
#include "view/drug_store/drug_store_form_view.h"

#include "app_host.h"
#include "control/drug_store/durg_store_form_con.h"
#include "model/class/json_text.h"
#include "model/class/number_formated.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/picked_file_row.h"
#include "model/design/responsive.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/drug_store/cached_entry_row.h"
#include "view/drug_store/invoice_date_range.h"
#include "view/drug_store/invoice_item_row.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
constexpr char16_t kRemove = 0xE15B;  // remove: the minus of the item counter

const QString kInvoice = QStringLiteral("Invoice");
const QString kListOfInvoices = QStringLiteral("List of Invoices");

// Stands for a press that is to do nothing: the submit callback is no coroutine and must still
// hand back a task.
QCoro::Task<> nothing() { co_return; }

QString text(const QVariantMap& map, const char* key) { return textForm(map.value(QLatin1String(key))); }
QVariantMap mapOf(const QVariant& item) { return item.toMap(); }

QVariantList variants(const QList<QVariantMap>& maps) {
  QVariantList list;
  for (const QVariantMap& map : maps) list << map;
  return list;
}

Formatters digitsOnly() { return {std::make_shared<ArabicToWesternNumberFormatter>()}; }

// A spinner of 30 over its line, for a list being reloaded.
QWidget* loadingBlock(const QString& line, const QString& objectName) {
  auto* box = new QWidget;
  box->setObjectName(objectName);
  auto* column = new QVBoxLayout(box);
  column->addWidget(new WaitingIndicator(30));
  QLabel* label = plainLabel(line);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  fontStyleDefaultBold().applyTo(label);
  column->addWidget(label);
  return box;
}

// A picker's empty list: its message, and the reload button unless a reload runs.
QWidget* emptyBlock(const QString& message, const QString& buttonText, const QString& buttonName,
                    std::function<void()> reload) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 10, 10, 10);
  QLabel* label = plainLabel(message, QStringLiteral("pickerMessage"));
  label->setAlignment(Qt::AlignCenter);
  fontStyleDefaultBold().applyTo(label);
  column->addWidget(label);
  // An empty function tests false: the callers leave it empty while a reload runs or when the
  // controller is gone, and the message then stands alone.
  if (reload) {
    QPushButton* button = CustomActionButton(std::move(reload), buttonText, AppColors::accent());
    button->setObjectName(buttonName);
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  return box;
}

// What both drug store pickers (one store for a list, several for an invoice) share: the label, the
// search against the backend, each store's label and row, and the empty list whose button reloads
// the stores. Gives back where the menu is to be put once built, so that a reload closes it.
template <typename Menu, typename Options>
std::shared_ptr<QPointer<Menu>> drugStoreChoice(Options& options, QPointer<DurgStoreFormCon> controller) {
  // Written once for the single and the multiple menu: the two kinds of options must keep these
  // field names in common, and both menus need closeMenu().
  options.label = QStringLiteral("Drug Store");
  options.textAlign = Qt::AlignRight;
  options.searchable = true;
  options.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    if (!controller) co_return QVariantList();
    co_return co_await controller->getDrugStoreName(search);
  };
  options.itemLabel = [](const QVariant& item) {
    return text(mapOf(item), "name") + QStringLiteral(" - ") + text(mapOf(item), "zone");
  };
  options.itemView = [](const QVariant& item, bool selected) {
    return entryRow(mapOf(item), selected, false);
  };
  // The options are filled in before the menu exists, so the reload button cannot capture the menu
  // itself. It shares this slot instead: null at first, set by the caller right after building the
  // menu, and null again once the menu is deleted. A caller that forgets to fill it gets a reload
  // that leaves the menu open.
  auto menuGuard = std::make_shared<QPointer<Menu>>();
  options.emptyView = [controller, menuGuard](const QString&) -> QWidget* {
    // Decided each time the empty view is made, so the button follows the loading flag of that
    // moment.
    std::function<void()> reload;
    if (controller && !controller->isLoadingDrugStores)
      reload = [controller, menuGuard] {
        // The menu is closed before the reload starts: when one invoice is being entered, the
        // loading state replaces the very picker this popup belongs to (see rebuildDrugStores()).
        if (*menuGuard) (*menuGuard)->closeMenu();
        if (controller) platform::spawn("reloading the drug stores", controller->updateDrugStoreFunction());
      };
    return emptyBlock(QStringLiteral("Drug store Not Found"), QStringLiteral("Reload the list"),
                      QStringLiteral("reloadDrugStores"), reload);
  };
  return menuGuard;
}

}  // namespace

QWidget* DrugStoreFormView::build(AppHost& host, platform::PageContext& context) {
  return new DrugStoreFormView(host, context);
}

DrugStoreFormView::DrugStoreFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("drugStoreForm"));
  // Must come before buildForm(), which reads the controller's state. Without a controller the
  // page keeps its bar over an empty body and no signal is connected.
  m_controller = pageController<DurgStoreFormCon>(host, context);
  auto* body = new ResponsiveDesign(m_controller ? buildForm() : new QWidget);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Invoice Upload"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (!m_controller) return;
  QPointer<DrugStoreFormView> self(this);
  // Connected after buildForm(), because refresh() takes the sections, m_count and m_rows for
  // granted. The first fill does not depend on a signal: buildForm() ends with it.
  connect(m_controller, &platform::Controller::updated, this, [self] {
    if (self) self->refresh();
  });
  // Kept apart from refresh(), so that each step of an upload moves the bar without going through
  // the sections and the item rows.
  connect(&m_controller->uploadProgress, &platform::ObservableBase::changed, this, [self] {
    if (self) self->refreshProgress();
  });
}

platform::Section* DrugStoreFormView::section(const QString& objectName) {
  auto* part = new platform::Section;
  part->setObjectName(objectName);
  // A content that goes takes its fields off the form at once: it is deleted only later.
  QPointer<DurgStoreFormCon> controller(m_controller);
  // After this call an invoice number field of a store no longer chosen, still empty and with its
  // validator, is not part of the form any more.
  part->setOnRetire([controller](QWidget* old) {
    if (controller) controller->formKey.removeWithin(old);
  });
  return part;
}

// Runs once, from the constructor. The parts go into the column in page order, the sections still
// empty, and are filled at the end by refresh() and refreshProgress(), when the members those two
// use have been set. A new section has to be created before that point and given its rebuild
// function in refresh().
QWidget* DrugStoreFormView::buildForm() {
  DurgStoreFormCon* c = m_controller;
  QPointer<DurgStoreFormCon> controller(c);
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(10, 16, 10, 24);
  column->setSpacing(10);

  // 1. The upload type.
  CustomDropMenuOptions type;
  type.items = QVariantList{kInvoice, kListOfInvoices};
  // Read this once: refresh() does not touch the type menu, whose later choices travel the other
  // way, through onChanged.
  type.selectedItem = c->isListOfInvoices ? kListOfInvoices : kInvoice;
  type.onChanged = [controller](const QVariant& item) {
    // The controller is given the shown text itself, so rewording kInvoice or kListOfInvoices also
    // changes the value that reaches updateTypeOfInvoice().
    if (controller) controller->updateTypeOfInvoice(item.toString());
  };
  auto* typeMenu = new CustomDropMenu(type, &c->formKey);
  typeMenu->setObjectName(QStringLiteral("invoiceTypeMenu"));
  column->addWidget(typeMenu);

  // 2. The pharmacy; 3. the drug stores.
  m_pharmacy = section(QStringLiteral("pharmacySection"));
  column->addWidget(m_pharmacy);
  m_drugStores = section(QStringLiteral("drugStoreSection"));
  column->addWidget(m_drugStores);
  m_numbers = section(QStringLiteral("invoiceNumbers"));
  column->addWidget(m_numbers);

  // 4. The general percentage.
  CustomTextFormField::Options percentage;
  percentage.label = QStringLiteral("Bounce Percentage");
  percentage.keyboard = KeyboardKind::number;
  percentage.maxLines = 1;
  percentage.formatters = digitsOnly();
  percentage.form = &c->formKey;
  percentage.objectName = QStringLiteral("bouncePercentageField");
  // A validator returns the message to show, or nullopt when the value passes. This one asks for
  // presence alone: "0" passes, an empty field does not.
  percentage.validator = [](const QString& value) -> std::optional<QString> {
    if (value.isEmpty()) return QStringLiteral("Please Enter The Bounce Percentage");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&c->bouncePercentageController, percentage));

  // 5. The pictures.
  m_picture = section(QStringLiteral("pictureSection"));
  column->addWidget(m_picture);

  // 6. The count of rows; 7. the rows.
  column->addWidget(buildCounter());
  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("itemRows"));
  m_rows = new QVBoxLayout(rows);
  m_rows->setContentsMargins(0, 0, 0, 0);
  m_rows->setSpacing(4);
  column->addWidget(rows);

  // 8. The upload's progress and the submit.
  column->addWidget(buildProgress());
  m_submit = section(QStringLiteral("submitSection"));
  column->addWidget(m_submit);
  column->addStretch(1);
  refresh();
  refreshProgress();
  return form;
}

void DrugStoreFormView::refresh() {
  // The rebuild functions below read m_controller without a test of their own and rely on this
  // one.
  if (!m_controller) return;
  rebuildPharmacy();
  rebuildDrugStores();
  rebuildNumbers();
  rebuildPicture();
  rebuildRows();
  rebuildSubmit();
}

// ---- pharmacy ---------------------------------------------------------------------------------

void DrugStoreFormView::rebuildPharmacy() {
  // The flag is the whole key, so choosing a pharmacy leaves the picker in place. A reload swaps
  // it for the spinner and then builds a new picker.
  const bool loading = m_controller->isLoadingPharmacies;
  m_pharmacy->rebuild(loading, [this, loading](QWidget*) -> QWidget* {
    if (loading)
      return loadingBlock(QStringLiteral("Please wait while loading Pharmacy list"),
                          QStringLiteral("pharmacyLoading"));
    return buildPharmacyPicker();
  });
}

QWidget* DrugStoreFormView::buildPharmacyPicker() {
  DurgStoreFormCon* c = m_controller;
  QPointer<DurgStoreFormCon> controller(c);
  CustomDropMenuOptions pharmacy;
  pharmacy.label = QStringLiteral("Pharmacy Name");
  pharmacy.textAlign = Qt::AlignRight;
  pharmacy.searchable = true;
  pharmacy.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    if (!controller) co_return QVariantList();
    co_return co_await controller->getPharmacyName(search);
  };
  pharmacy.itemLabel = [](const QVariant& item) {
    return text(mapOf(item), "name") + QStringLiteral(" - ") + text(mapOf(item), "region");
  };
  pharmacy.itemView = [](const QVariant& item, bool selected) {
    return entryRow(mapOf(item), selected, true);
  };
  // A picker built anew after a reload takes its choice back from the controller; an empty map
  // means none was made, and the menu then starts without a selection.
  if (!c->chosenPharmacy.isEmpty()) pharmacy.selectedItem = c->chosenPharmacy;
  // Judges the controller's choice, not the item the menu passes in, so the menu's own state
  // cannot make the form pass while the controller has no pharmacy.
  pharmacy.validator = [controller](const QVariant&) -> std::optional<QString> {
    if (controller && controller->chosenPharmacy.isEmpty())
      return QStringLiteral("Please Select The Pharmacy");
    return std::nullopt;
  };
  pharmacy.onChanged = [controller](const QVariant& item) {
    if (controller) controller->choosePharmacy(mapOf(item));
  };
  // The same shared slot as in drugStoreChoice(), filled below once the menu is built, so that the
  // reload button can close the popup before the spinner replaces the picker.
  auto menuGuard = std::make_shared<QPointer<CustomDropMenu>>();
  pharmacy.emptyView = [controller, menuGuard](const QString&) -> QWidget* {
    std::function<void()> reload;
    if (controller && !controller->isLoadingPharmacies)
      reload = [controller, menuGuard] {
        if (*menuGuard) (*menuGuard)->closeMenu();
        if (controller) platform::spawn("reloading the pharmacies", controller->updatePharmacyFunction());
      };
    return emptyBlock(QStringLiteral("Pharmacy Not Found"), QStringLiteral("Reload the lsit"),
                      QStringLiteral("reloadPharmacies"), reload);
  };
  auto* menu = new CustomDropMenu(pharmacy, &c->formKey);
  menu->setObjectName(QStringLiteral("pharmacyMenu"));
  *menuGuard = menu;
  return menu;
}

// ---- drug stores ------------------------------------------------------------------------------

void DrugStoreFormView::rebuildDrugStores() {
  // The list mode is tested first: with the stores loading, a list of invoices still gives "list",
  // while a single invoice gives "loading" and, once they are in, "invoice".
  DurgStoreFormCon* c = m_controller;
  // The list's picker stays in place while the stores reload; only its empty view changes.
  const QString key = c->isListOfInvoices      ? QStringLiteral("list")
                      : c->isLoadingDrugStores ? QStringLiteral("loading")
                                               : QStringLiteral("invoice");
  // The builder goes by the key it was made for instead of reading the flags again, so content and
  // key cannot disagree.
  m_drugStores->rebuild(key, [this, key](QWidget*) -> QWidget* {
    if (key == QLatin1String("loading"))
      return loadingBlock(QStringLiteral("Please wait while loading drug store list"),
                          QStringLiteral("drugStoreLoading"));
    return key == QLatin1String("list") ? buildListStore() : buildInvoiceStores();
  });
}

QWidget* DrugStoreFormView::buildInvoiceStores() {
  DurgStoreFormCon* c = m_controller;
  QPointer<DurgStoreFormCon> controller(c);
  CustomDropMenuMultiOptions stores;
  const auto menuGuard = drugStoreChoice<CustomDropMenuMulti>(stores, controller);
  stores.hint = QStringLiteral("Drug Store");
  stores.popupTitle = QStringLiteral("Drug Store");
  // The picker is replaced by the spinner during a reload, so the new one is given the earlier
  // selection from the controller.
  stores.selectedItems = variants(c->selectedDrugStores);
  stores.validator = [](const QVariantList& items) -> std::optional<QString> {
    if (items.isEmpty()) return QStringLiteral("Please Select The Drug Store Name");
    return std::nullopt;
  };
  stores.onChanged = [controller](const QVariantList& items) {
    if (controller) controller->chooseDrugStores(items);
  };
  auto* menu = new CustomDropMenuMulti(stores, &c->formKey);
  menu->setObjectName(QStringLiteral("drugStoresMenu"));
  *menuGuard = menu;
  return menu;
}

QWidget* DrugStoreFormView::buildListStore() {
  DurgStoreFormCon* c = m_controller;
  QPointer<DurgStoreFormCon> controller(c);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  CustomDropMenuOptions store;
  const auto menuGuard = drugStoreChoice<CustomDropMenu>(store, controller);
  if (!c->chosenDrugStore.isEmpty()) store.selectedItem = c->chosenDrugStore;
  store.validator = [controller](const QVariant&) -> std::optional<QString> {
    if (controller && controller->chosenDrugStore.isEmpty())
      return QStringLiteral("Please Select The Drug Store Name");
    return std::nullopt;
  };
  store.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseDrugStore(mapOf(item));
  };
  auto* menu = new CustomDropMenu(store, &c->formKey);
  menu->setObjectName(QStringLiteral("drugStoreMenu"));
  *menuGuard = menu;
  column->addWidget(menu);

  CustomTextFormField::Options range;
  range.label = QStringLiteral("Date Range");
  // No keyboard, no typing and no cursor: the field works as a button whose tap opens the choice
  // of a period, and its text comes from dateRangeController. Unlike the menu above it is given
  // neither a validator nor the form.
  range.keyboard = KeyboardKind::none;
  range.readOnly = true;
  range.showCursor = false;
  range.maxLines = 1;
  range.prefixIcon = AppIcons::kCalendarToday;
  range.objectName = QStringLiteral("dateRangeField");
  // The callback captures the host and the controller, not the page: picking runs as a task of its
  // own, which may still be going when the page is closed.
  QPointer<AppHost> host(&m_host);
  range.onTap = [controller, host] {
    if (!controller) return;
    // The controller is tested again here, since it may have gone while the user was choosing.
    auto write = [controller](QString first, QString last) {
      if (controller) controller->setDateRange(first, last);
    };
    platform::spawn("picking the invoices' period", pickInvoiceDateRange(host, write));
  };
  column->addWidget(new CustomTextFormField(&c->dateRangeController, range));
  return box;
}

void DrugStoreFormView::rebuildNumbers() {
  DurgStoreFormCon* c = m_controller;
  // -1 marks a list of invoices, which has no number fields. Otherwise the key is drugStoreChoice,
  // which has to change whenever the chosen stores do: the fields take their labels and text
  // controllers by position when they are built and are not updated afterwards.
  const int key = c->isListOfInvoices ? -1 : c->drugStoreChoice;
  m_numbers->rebuild(key, [this, key](QWidget*) -> QWidget* { return key < 0 ? nullptr : buildNumbers(); });
}

QWidget* DrugStoreFormView::buildNumbers() {
  DurgStoreFormCon* c = m_controller;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Store i goes with text controller i, so both lists must keep the same order. The loop ends
  // with the shorter one: three stores and two controllers give two fields.
  for (qsizetype i = 0; i < c->selectedDrugStores.size() && i < c->invoiceNumberControllers.size(); ++i) {
    CustomTextFormField::Options number;
    number.label = QStringLiteral("No. for ") + text(c->selectedDrugStores[i], "name");
    number.keyboard = KeyboardKind::number;
    number.maxLines = 1;
    number.formatters = digitsOnly();
    number.form = &c->formKey;
    number.objectName = QStringLiteral("invoiceNumberField");
    number.validator = [](const QString& value) -> std::optional<QString> {
      if (value.isEmpty()) return QStringLiteral("Please enter the invoice number");
      return std::nullopt;
    };
    column->addWidget(new CustomTextFormField(c->invoiceNumberControllers[i], number));
  }
  return box;
}

// ---- pictures ---------------------------------------------------------------------------------

void DrugStoreFormView::rebuildPicture() {
  DurgStoreFormCon* c = m_controller;
  // Three states in one key: the word while converting, the file's path once there is one, and an
  // empty text when there is none. Picking another file changes the path and so redraws the
  // section.
  const QString key = c->isConverting ? QStringLiteral("converting") : c->pdfFile.value_or(QString());
  m_picture->rebuild(key, [this](QWidget*) { return buildPicture(); });
}

QWidget* DrugStoreFormView::buildPicture() {
  DurgStoreFormCon* c = m_controller;
  QPointer<DurgStoreFormCon> controller(c);
  // The spinner takes the place of the buttons, so no second picking can be started from here
  // while the first file is being made.
  if (c->isConverting) {
    auto* waiting = new WaitingIndicator(25);
    waiting->setObjectName(QStringLiteral("pictureConverting"));
    return waiting;
  }
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const auto pick = [controller] {
    if (controller) platform::spawn("making the invoice file", controller->pickImagesAndConvertToPdf());
  };
  QWidget* button = c->pdfFile ? CustomElevatedButtonRed(pick, QStringLiteral("Click to Change Image"))
                               : CustomElevatedButton(pick, QStringLiteral("Upload Image"));
  // findChild() looks beneath the widget, not at the widget itself: the name goes to the push
  // button inside the one returned, and is left out if there is none.
  if (auto* inner = button->findChild<QPushButton*>()) inner->setObjectName(QStringLiteral("pictureButton"));
  column->addWidget(button);
  if (!c->pdfFile) {
    QLabel* none = plainLabel(QStringLiteral("No image selected."), QStringLiteral("noPicture"));
    none->setAlignment(Qt::AlignCenter);
    // The default style's weight and size in the page's own text colour: its black is lost on the
    // dark page.
    TextStyle style = fontStyleDefault();
    style.color = QApplication::palette().color(QPalette::WindowText);
    style.applyTo(none);
    column->addWidget(none);
    return box;
  }
  // pdfFile holds a value here, as the branch above has returned otherwise.
  column->addWidget(pickedFileRow(
      *c->pdfFile,
      [controller] {
        if (controller) controller->removeImage();
      },
      [controller] {
        if (controller) platform::spawn("opening the invoice file", controller->openPdf());
      }));
  return box;
}

// ---- item rows --------------------------------------------------------------------------------

QWidget* DrugStoreFormView::buildCounter() {
  QPointer<DurgStoreFormCon> controller(m_controller);
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  QLabel* label = plainLabel(QStringLiteral("No. of Items"), QStringLiteral("itemCountLabel"));
  TextStyle bold = fontStyleDefaultBold();
  bold.font.setPixelSize(16);
  bold.applyTo(label);
  row->addWidget(label);
  QToolButton* minus = iconButton(kRemove, 24, AppColors::accent(), QStringLiteral("removeItem"),
                                  QStringLiteral("One item less"));
  // The buttons do not change the number box themselves: they ask the controller, and the box gets
  // its text in rebuildRows() from itemCount(), so box and rows show the same count.
  connect(minus, &QToolButton::clicked, this, [controller] {
    if (controller) controller->decrement();
  });
  row->addWidget(minus);
  m_count = new QLineEdit;
  m_count->setObjectName(QStringLiteral("itemCountBox"));
  m_count->setReadOnly(true);
  m_count->setFocusPolicy(Qt::NoFocus);
  m_count->setAlignment(Qt::AlignCenter);
  m_count->setFixedWidth(50);
  // The fields' side padding would leave a 50 wide box too little room for two digits, and the
  // line would scroll them out of sight.
  m_count->setStyleSheet(QStringLiteral("QLineEdit { padding-left: 2px; padding-right: 2px; }"));
  row->addWidget(m_count);
  QToolButton* plus = iconButton(AppIcons::kAdd, 24, AppColors::accent(), QStringLiteral("addItem"),
                                 QStringLiteral("One item more"));
  connect(plus, &QToolButton::clicked, this, [controller] {
    if (controller) controller->increment();
  });
  row->addWidget(plus);
  row->addStretch(1);
  return box;
}

// Brings the row widgets to the controller's count by working at the end alone. From 5 rows to 3,
// the rows with index 4 and then 3 go; from 3 to 5, new ones are made for index 3 and 4. An equal
// count passes both loops, and the rows are just refreshed.
void DrugStoreFormView::rebuildRows() {
  DurgStoreFormCon* c = m_controller;
  const int count = c->itemCount();
  m_count->setText(QString::number(count));
  // Rows come and go at the end; the others keep their widgets, and with them their focus.
  while (m_rowWidgets.size() > count) {
    // Taken off the list before the test, so the loop comes to its end even if a row has already
    // been deleted.
    QPointer<InvoiceItemRow> last = m_rowWidgets.takeLast();
    if (last) {
      // deleteLater() waits for the event loop; hidden at once, the row gives up its place in the
      // layout in the meantime. Deleting it directly could pull it away from under its own running
      // handler.
      last->hide();
      last->deleteLater();
    }
  }
  while (m_rowWidgets.size() < count) {
    // The list's size before the append is the new row's index. Because rows leave from the end
    // alone, the index given here stays right for as long as the row lives.
    auto* row = new InvoiceItemRow(c, int(m_rowWidgets.size()));
    m_rows->addWidget(row);
    m_rowWidgets << row;
  }
  // The kept rows are refreshed too, as the controller's items may have changed while their count
  // did not.
  for (const QPointer<InvoiceItemRow>& row : std::as_const(m_rowWidgets))
    if (row) row->refresh();
}

// Leaves out rows that have been deleted, so a position in the result matches the item's index
// only while none before it is missing.
QList<InvoiceItemRow*> DrugStoreFormView::rows() const {
  QList<InvoiceItemRow*> list;
  for (const QPointer<InvoiceItemRow>& row : m_rowWidgets)
    if (row) list << row;
  return list;
}

// ---- progress and submit ----------------------------------------------------------------------

QWidget* DrugStoreFormView::buildProgress() {
  // Whether the block is seen is left to refreshProgress(), which buildForm() calls after the
  // block has joined the form: setVisible(true) on a widget without a parent would open it as a
  // window.
  m_progress = new QWidget;
  m_progress->setObjectName(QStringLiteral("uploadProgress"));
  auto* column = new QVBoxLayout(m_progress);
  column->setContentsMargins(0, 0, 0, 0);
  m_progressBar = new QProgressBar;
  m_progressBar->setObjectName(QStringLiteral("uploadProgressBar"));
  // A thousand steps move the bar by tenths of a percent, finer than the whole percents written
  // below it.
  m_progressBar->setRange(0, 1000);
  m_progressBar->setTextVisible(false);
  column->addWidget(m_progressBar);
  m_percent = plainLabel(QString(), QStringLiteral("uploadPercent"));
  m_percent->setAlignment(Qt::AlignCenter);
  fontStyleDefaultBold().applyTo(m_percent);
  column->addWidget(m_percent);
  QLabel* wait = plainLabel(QStringLiteral("Please wait while uploading"), QStringLiteral("uploadWait"));
  wait->setAlignment(Qt::AlignCenter);
  fontStyleDefault().applyTo(wait);
  column->addWidget(wait);
  return m_progress;
}

void DrugStoreFormView::refreshProgress() {
  if (!m_controller || !m_progress) return;
  const double progress = m_controller->uploadProgress();
  // Both ends are left out: 0 and 1 hide the block, as no upload is then under way. In between,
  // 0.4567 sets the bar to 457 and the text to "46%"; 0.996 already reads "100%" while the block
  // is still shown.
  const bool shown = progress > 0 && progress < 1;
  m_progress->setVisible(shown);
  if (!shown) return;
  m_progressBar->setValue(int(std::lround(progress * 1000)));
  m_percent->setText(QString::number(std::lround(progress * 100)) + QStringLiteral("%"));
}

void DrugStoreFormView::rebuildSubmit() {
  const bool retrying = m_controller->isRetrying;
  QPointer<DurgStoreFormCon> controller(m_controller);
  // The label and the enabled state are fixed when the button is built, so a change of isRetrying
  // has to build a new one, hence the key. The callback reads the flag at the moment of the press
  // instead.
  m_submit->rebuild(retrying, [this, retrying, controller](QWidget*) -> QWidget* {
    auto* submit = new ButtonDownload(
        m_host,
        [controller]() -> QCoro::Task<> {
          // A retry runs on its own: a press meanwhile would start a second upload of the form.
          if (!controller || controller->isRetrying) return nothing();
          return controller->uploadBounce();
        },
        AppColors::accent(), retrying ? QStringLiteral("Please wait...") : QStringLiteral("Insert"));
    submit->button()->setObjectName(QStringLiteral("submitInvoice"));
    submit->button()->setEnabled(!retrying);
    return submit;
  });
}
