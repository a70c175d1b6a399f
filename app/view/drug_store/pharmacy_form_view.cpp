/*
 * Builds the pharmacy registration page: text fields bound to the controller's values, a zone
 * menu, a region menu that depends on it, and a button that starts the insert. The constructor
 * frames the form, or an empty widget when there is no controller. Each field is tied to the
 * controller's form key with a validator, so the form can be checked as a whole. Choosing a zone
 * stores it in the controller and then rebuilds the region menu in its section.
 */
#include "view/drug_store/pharmacy_form_view.h"

#include "app_host.h"
#include "control/drug_store/pharmacy_form_con.h"
#include "model/class/number_formated.h"
#include "model/constant/applist.h"
#include "model/design/buttondownload.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"

#include "platform/widgets/section.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Gives "Insert" a finished task to return when the controller is gone.
QCoro::Task<> nothing() { co_return; }

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}
}  // namespace

QWidget* PharmacyFormView::build(AppHost& host, platform::PageContext& context) {
  return new PharmacyFormView(host, context);
}

PharmacyFormView::PharmacyFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("pharmacyForm"));
  m_controller = pageController<PharmacyFormCon>(host, context);
  // buildForm uses the controller without a test, so it is called only when there is one.
  auto* body = new ResponsiveDesign(m_controller ? buildForm() : new QWidget);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Pharmacy Insert"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* PharmacyFormView::buildForm() {
  PharmacyFormCon* c = m_controller;
  QPointer<PharmacyFormCon> controller(c);
  FormState* form = &c->formKey;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 16, 10, 24);
  column->setSpacing(10);

  CustomTextFormField::Options name;
  name.label = QStringLiteral("Pharmacy Name");
  name.maxLines = 1;
  name.textDirection = Qt::RightToLeft;
  name.validateMode = ValidateMode::onUserInteraction;
  // The rule is a function of the controller's class, passed by address, so the view keeps no copy
  // of it.
  name.validator = &PharmacyFormCon::nameCheck;
  name.form = form;
  name.objectName = QStringLiteral("pharmacyNameField");
  column->addWidget(new CustomTextFormField(&c->name, name));

  CustomDropMenuOptions zone;
  zone.label = QStringLiteral("Pharmacy Zone");
  zone.textAlign = Qt::AlignRight;
  // "Please select zone" goes as soon as a zone is chosen.
  zone.recheckOnChoice = true;
  zone.items = variants(AppList::zonesList());
  zone.itemView = [](const QVariant& item, bool selected) -> QWidget* {
    auto* label = new QLabel(item.toString());
    // Plain text keeps a zone name from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(10, 8, 10, 8);
    if (selected) {
      // A label does not paint its Window colour by itself, so without this the accent set below
      // would not be seen.
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, AppColors::accent());
      label->setPalette(palette);
    }
    return label;
  };
  // Judges the menu's own value, where no choice is an invalid variant. The region's validator
  // works differently and reads the controller.
  zone.validator = [](const QVariant& item) -> std::optional<QString> {
    if (!item.isValid()) return QStringLiteral("Please select zone");
    return std::nullopt;
  };
  // The view is guarded apart from the controller, as the callback needs both and either may be
  // gone when it runs.
  QPointer<PharmacyFormView> self(this);
  zone.onChanged = [controller, self](const QVariant& item) {
    if (!controller) return;
    // The zone has to be stored first: the section's key is read back from the controller, and in
    // the other order it would still be that of the former zone.
    controller->chooseZone(item.toString());
    // The region list belongs to the zone: a new zone starts with none chosen.
    if (self)
      self->m_region->rebuild(controller->zone.text(), [self](QWidget*) { return self->buildRegionMenu(); });
  };
  auto* zoneMenu = new CustomDropMenu(zone, form);
  zoneMenu->setObjectName(QStringLiteral("pharmacyZoneMenu"));
  column->addWidget(zoneMenu);

  m_region = new platform::Section;
  // Each region menu is built with the form key, so a replaced one must leave the form. Otherwise
  // the form would keep a field for a menu that is no longer shown.
  m_region->setOnRetire([controller](QWidget* old) {
    if (controller) controller->formKey.removeWithin(old);
  });
  column->addWidget(m_region);
  // The first build, for whatever zone the controller already holds. The retire hook is set before
  // it, so it is in place for each later replacement.
  m_region->rebuild(c->zone.text(), [this](QWidget*) { return buildRegionMenu(); });

  CustomTextFormField::Options phone;
  phone.label = QStringLiteral("Pharmacy No");
  phone.keyboard = KeyboardKind::number;
  phone.maxLines = 1;
  phone.formatters = Formatters{std::make_shared<ArabicToWesternNumberFormatter>()};
  phone.validateMode = ValidateMode::onUserInteraction;
  phone.validator = &PharmacyFormCon::phoneCheck;
  phone.form = form;
  phone.objectName = QStringLiteral("pharmacyPhoneField");
  column->addWidget(new CustomTextFormField(&c->phone, phone));

  CustomTextFormField::Options address;
  address.label = QStringLiteral("Pharmacy Adress (Near By)");
  address.maxLines = 1;
  address.form = form;
  address.objectName = QStringLiteral("pharmacyAddressField");
  address.validator = [](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return QStringLiteral("Please enter Pharmacy Adress");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&c->address, address));

  auto* insert = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // Passes on the controller's task without being a coroutine itself, so the captured
        // pointer is not needed after the return.
        if (!controller) return nothing();
        return controller->insertPharmacy();
      },
      AppColors::accent(), QStringLiteral("Insert"));
  insert->button()->setObjectName(QStringLiteral("insertPharmacy"));
  column->addSpacing(10);
  column->addWidget(insert, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return box;
}

// Runs as the section's builder, at first and again after a zone is chosen. No selectedItem is
// set, so a fresh menu is not given an earlier choice.
QWidget* PharmacyFormView::buildRegionMenu() {
  PharmacyFormCon* c = m_controller;
  QPointer<PharmacyFormCon> controller(c);
  CustomDropMenuOptions region;
  region.label = QStringLiteral("Pharmacy Region");
  region.textAlign = Qt::AlignRight;
  region.recheckOnChoice = true;
  region.searchable = true;
  // This lambda is a coroutine, and its captures live in the lambda object, not in the coroutine's
  // frame. The pointer is read only before the wait, and the search text is taken by value so that
  // it lasts until the load has ended.
  region.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    if (!controller) co_return QVariantList();
    co_return co_await controller->getRegionData(search);
  };
  // The items are maps, so the menu has to be told which entry to show. For a map whose "region"
  // is "North" the label is "North"; without that entry it is empty.
  region.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("region")).toString();
  };
  // Ignores the menu's value and tests the region text in the controller, so that text decides
  // whether the form passes. With the controller gone there is nothing to test and the check
  // passes.
  region.validator = [controller](const QVariant&) -> std::optional<QString> {
    if (controller && controller->region.text().isEmpty()) return QStringLiteral("Please select region");
    return std::nullopt;
  };
  region.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseRegion(item.toMap());
  };
  auto* menu = new CustomDropMenu(region, &c->formKey);
  menu->setObjectName(QStringLiteral("pharmacyRegionMenu"));
  return menu;
}
