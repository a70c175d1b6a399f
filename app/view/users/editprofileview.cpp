/*
 * Lays out the profile form over the fields of one EditProfileCon and sends it through that
 * controller. The text fields work straight on the controller's inputs, handed over by address,
 * while the two drop menus copy their choice back in callbacks. All the fields get the
 * controller's formKey as their form. The photo part is the only one redrawn later, each time the
 * controller emits updated. The controller has to be fetched before the form is built.
 */
#include "view/users/editprofileview.h"

#include "app_host.h"
#include "control/auth/updateinfocon.h"
#include "control/users/editprofilecon.h"
#include "model/auth/validauth.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "view/auth/account_fields.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/section.h"

#include <QVBoxLayout>

namespace {
// The co_return makes this a coroutine that ends without doing work. A handler that has to return
// a Task can return this one when its controller is gone.
QCoro::Task<> nothing() { co_return; }
}  // namespace

using account_fields::dateField;
using account_fields::texts;
using account_fields::variants;

QWidget* EditProfileView::build(AppHost& host, platform::PageContext& context) {
  return new EditProfileView(host, context);
}

EditProfileView::EditProfileView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("editProfilePage"));
  // Has to run before buildForm, which reads m_controller at once.
  m_controller = pageController<EditProfileCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 16);
  // Without a controller the page still opens, with its app bar and an empty body. The test must
  // stay, since buildForm uses the pointer unchecked.
  if (m_controller) column->addWidget(buildForm());
  column->addStretch(1);
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Update profile"), false),
                                     .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

// Returns the card without a parent; the column it is added to takes it over. Needs a live
// m_controller and is meant to run once: a second call would replace m_photo and connect updated
// again.
QWidget* EditProfileView::buildForm() {
  EditProfileCon* c = m_controller;
  // This address, like those of the inputs below, points into the controller and is good only
  // while the controller lives.
  FormState* form = &c->formKey;
  // Becomes null when the controller is destroyed, so the callbacks that run later can test it;
  // the plain pointer c would dangle.
  QPointer<EditProfileCon> controller(c);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("editProfileCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Triple name (In Arabic)")));
  column->addWidget(new CustomTextFormField(&c->username, {.hint = QStringLiteral("Triple name (In arabic)"),
                                                           .validator = tripleNameValidator,
                                                           .maxLines = 1,
                                                           .form = form,
                                                           .objectName = QStringLiteral("usernameField")}));
  column->addWidget(CustomTextLabel(QStringLiteral("Date of Birth")));
  column->addWidget(dateField(m_host, &c->birth, form, QStringLiteral("Date of Birth"), QDate(1980, 1, 1),
                              QStringLiteral("birthField")));
  column->addWidget(CustomTextLabel(QStringLiteral("Date of Hiring")));
  column->addWidget(dateField(m_host, &c->hiring, form, QStringLiteral("Date of Hiring"), QDate(2000, 1, 1),
                              QStringLiteral("hiringField")));

  column->addWidget(CustomTextLabel(QStringLiteral("Zone/s")));
  CustomDropMenuMultiOptions zones;
  zones.items = variants(UpdateInfoCon::zoneChoices());
  // Read once, while the form is built. The menu deals in QVariant, hence variants() on the way in
  // and texts() on the way out.
  zones.selectedItems = variants(c->chosenZones());
  zones.hint = QStringLiteral("Select Zone/s");
  zones.popupTitle = QStringLiteral("Select Zone/s");
  zones.searchable = true;
  zones.onChanged = [controller](const QVariantList& items) {
    if (controller) controller->setZones(texts(items));
  };
  auto* zoneMenu = new CustomDropMenuMulti(zones, form);
  zoneMenu->setObjectName(QStringLiteral("zoneMenu"));
  column->addWidget(zoneMenu);

  column->addWidget(CustomTextLabel(QStringLiteral("Adress")));
  CustomDropMenuOptions address;
  address.items = variants(UpdateInfoCon::addressChoices());
  address.hint = QStringLiteral("Adress");
  // An empty stored address leaves selectedItem unset instead of selecting an empty text.
  if (!c->adress.text().isEmpty()) address.selectedItem = c->adress.text();
  address.searchable = true;
  address.validator = [](const QVariant& item) { return requiredFieldValidator(item); };
  // The menu gets no pointer to the controller's input, as the text fields do, so the choice is
  // copied here. Without this the controller would keep the old address.
  address.onChanged = [controller](const QVariant& item) {
    if (controller) controller->adress.setText(item.toString());
  };
  auto* addressMenu = new CustomDropMenu(address, form);
  addressMenu->setObjectName(QStringLiteral("adressMenu"));
  column->addWidget(addressMenu);

  column->addWidget(CustomTextLabel(QStringLiteral("Phone No.")));
  column->addWidget(new CustomTextFormField(&c->phone, {.hint = QStringLiteral("Phone No."),
                                                        .keyboard = KeyboardKind::number,
                                                        .prefixIcon = AppIcons::kPhone,
                                                        .validator = phoneValidator,
                                                        .maxLines = 1,
                                                        .form = form,
                                                        .objectName = QStringLiteral("phoneField")}));
  column->addWidget(CustomTextLabel(QStringLiteral("E-mail")));
  column->addWidget(new CustomTextFormField(
      &c->email,
      {.hint = QStringLiteral("E-mail"),
       .keyboard = KeyboardKind::emailAddress,
       .validator = [](const QString& value) { return validInput(value, 10, 100, QStringLiteral("email")); },
       .maxLines = 1,
       .form = form,
       .objectName = QStringLiteral("emailField")}));

  column->addSpacing(8);
  // A fixed place in the column whose content can be replaced. It has to exist before
  // rebuildPhoto, which fills it.
  m_photo = new platform::Section;
  column->addWidget(m_photo);
  // The first fill is done by hand, since the signal connected next reports only later changes.
  rebuildPhoto();
  // Naming this page as the receiver ends the connection when the page is destroyed. Only the
  // photo part is rebuilt, so an update leaves the other fields as they are.
  connect(c, &platform::Controller::updated, this, [this] { rebuildPhoto(); });

  auto* submit = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // The lambda returns a Task but is no coroutine itself, so its captured pointer is read
        // before it returns and no suspended code depends on the lambda staying alive.
        if (!controller) return nothing();
        return controller->updateProfile();
      },
      AppColors::accent(), QStringLiteral("Update"));
  submit->button()->setObjectName(QStringLiteral("updateProfileButton"));
  column->addWidget(submit, 0, Qt::AlignHCenter);
  return card;
}

void EditProfileView::rebuildPhoto() {
  EditProfileCon* c = m_controller;
  if (!c) return;
  QPointer<EditProfileCon> controller(c);
  // Passes the picked file's name, or nullopt while nothing is picked: after picking "me.png" the
  // button gets "me.png", before that no name at all.
  account_fields::rebuildPhotoButton(
      m_photo, c->pickedImage ? std::optional<QString>(c->pickedImage->name) : std::nullopt,
      QStringLiteral("Change image profile"), [controller] {
        if (controller) platform::spawn("choosing a new profile photo", controller->uploadFuc());
      });
}
