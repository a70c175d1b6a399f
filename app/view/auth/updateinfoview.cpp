/*
 * Builds the form that collects a user's name, dates, zones, address, phone number and photo, and
 * submits them through the controller. The text and date fields are bound directly to the
 * controller's members, while the two menus pass their choices on through callbacks. Those inputs
 * share the controller's form key. The card is built once; after that, an update from the
 * controller redraws just the photo button, so what was typed elsewhere is left alone.
 */
#include "view/auth/updateinfoview.h"

#include "app_host.h"
#include "control/auth/updateinfocon.h"
#include "model/auth/validauth.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/list_rows.h"
#include "model/design/responsive.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "view/auth/account_fields.h"
#include "view/auth/auth_picture.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/plain_tooltip.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// contact_mail: the address card in front of the zone lived in; no other screen shows it.
constexpr char16_t kAddressCard = 0xE0D0;

// A finished task for a submit button whose controller is gone. Because the co_return stands here,
// the lambda that calls it remains an ordinary function and not a coroutine tied to its captures.
QCoro::Task<> nothing() { co_return; }

}  // namespace

using account_fields::dateField;
using account_fields::texts;
using account_fields::variants;

QWidget* UpdateInfoView::build(AppHost& host, platform::PageContext& context) {
  return new UpdateInfoView(host, context);
}

UpdateInfoView::UpdateInfoView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("updateInfoPage"));
  setAutoFillBackground(true);
  m_controller = pageController<UpdateInfoCon>(host, context);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  column->setSpacing(12);
  // The logo with its name in white on the dark page and in black on the white one, as on the
  // home page.
  column->addWidget(authPicture(
      isDarkModeInForce() ? QStringLiteral(":/assets/img/l3.png") : QStringLiteral(":/assets/img/l2.png"),
      100, QStringLiteral("updateInfoLogo")));
  // buildCard() uses the controller unchecked, so this test is its precondition. Without a
  // controller the page shows the logo alone.
  if (m_controller) column->addWidget(buildCard());
  // Keeps the logo and the card at the top when the page is taller than they are.
  column->addStretch(1);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("updateInfoScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  // The body takes the viewport's width, and its height too when there is room, which is what
  // gives the stretch above something to fill.
  scroll->setWidgetResizable(true);
  scroll->setWidget(new ResponsiveDesign(body));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

// Creates the whole card, connects the photo section and returns the card for the caller to place.
// It is meant to run once for each page: a second call would replace m_photo and connect the
// signal again.
QWidget* UpdateInfoView::buildCard() {
  UpdateInfoCon* c = m_controller;
  // The name, date, zone, address and phone inputs are all given this one form state. The photo
  // button is not, so no validator here covers a missing photo.
  FormState* form = &c->formKey;
  // The plain pointer serves while the card is being built; the callbacks, which run later, hold
  // this weak one and check it first.
  QPointer<UpdateInfoCon> controller(c);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("updateInfoCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 16, 10, 20);
  column->setSpacing(8);

  QLabel* intro = plainLabel(QStringLiteral("Please provide the accurate information to use the Velmora "
                                            "effectively in the current situation."),
                             QStringLiteral("updateInfoIntro"));
  intro->setWordWrap(true);
  intro->setAlignment(Qt::AlignCenter);
  fontStyle15Bold().applyTo(intro);
  column->addWidget(intro);

  column->addWidget(CustomTextLabel(QStringLiteral("Triple name (In Arabic)")));
  // The field gets the address of the controller's text, so no callback is needed to hand the name
  // over.
  column->addWidget(new CustomTextFormField(&c->username, {.hint = QStringLiteral("Enter your name."),
                                                           .validator = tripleNameValidator,
                                                           .maxLines = 1,
                                                           .form = form,
                                                           .objectName = QStringLiteral("usernameField")}));

  column->addWidget(CustomTextLabel(QStringLiteral("Date of Birth")));
  column->addWidget(dateField(m_host, &c->birth, form, QStringLiteral("Enter your date of birth."),
                              QDate(1980, 1, 1), QStringLiteral("birthField")));
  column->addWidget(CustomTextLabel(QStringLiteral("Date of Hiring")));
  column->addWidget(dateField(m_host, &c->hiring, form, QStringLiteral("Enter the date of hiring."),
                              QDate(2000, 1, 1), QStringLiteral("hiringField")));

  column->addWidget(CustomTextLabel(QStringLiteral("Zone(s)")));
  CustomDropMenuMultiOptions zones;
  // The choices are texts and the menu works on variants, so they are converted here and turned
  // back by texts() when a selection is reported.
  zones.items = variants(UpdateInfoCon::zoneChoices());
  zones.hint = QStringLiteral("Enter zone(s)");
  zones.popupTitle = QStringLiteral("Select Zone/s");
  zones.searchable = true;
  // The list is wrapped into a single variant, so the validator judges the selection as a whole
  // and not zone by zone.
  zones.validator = [](const QVariantList& items) { return requiredValueValidator(QVariant(items)); };
  // Replaces the controller's zones with the reported list; with the controller gone, the change
  // is dropped.
  zones.onChanged = [controller](const QVariantList& items) {
    if (controller) controller->setZones(texts(items));
  };
  auto* zoneMenu = new CustomDropMenuMulti(zones, form);
  zoneMenu->setObjectName(QStringLiteral("zoneMenu"));
  column->addWidget(zoneMenu);

  column->addWidget(CustomTextLabel(QStringLiteral("Adress")));
  CustomDropMenuOptions address;
  address.items = variants(UpdateInfoCon::addressChoices());
  address.hint = QStringLiteral("Where do you live?");
  address.prefixIcon = kAddressCard;
  address.searchable = true;
  address.validator = [](const QVariant& item) { return requiredFieldValidator(item); };
  address.onChanged = [controller](const QVariant& item) {
    // The choice is kept as text, like the name and phone number. An invalid variant, which stands
    // for no choice, becomes an empty string.
    if (controller) controller->adress.setText(item.toString());
  };
  auto* addressMenu = new CustomDropMenu(address, form);
  addressMenu->setObjectName(QStringLiteral("adressMenu"));
  column->addWidget(addressMenu);

  column->addWidget(CustomTextLabel(QStringLiteral("Phone No.")));
  column->addWidget(new CustomTextFormField(&c->phone, {.hint = QStringLiteral("Enter the phone number."),
                                                        .keyboard = KeyboardKind::number,
                                                        .prefixIcon = AppIcons::kPhone,
                                                        .validator = phoneValidator,
                                                        .maxLines = 1,
                                                        .form = form,
                                                        .objectName = QStringLiteral("phoneField")}));

  column->addSpacing(8);
  m_photo = new platform::Section;
  column->addWidget(m_photo);
  // The section must exist before this call, which draws the button for the first time; the signal
  // connected next only brings later changes.
  rebuildPhoto();
  // Runs on any update of the controller, whatever it was about, so rebuildPhoto() must remain
  // cheap to repeat and must not start work by itself.
  connect(c, &platform::Controller::updated, this, [this] { rebuildPhoto(); });

  // The callback hands the controller's task to the button instead of spawning it, unlike the
  // photo button below.
  auto* submit = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->signUpFunction();
      },
      AppColors::accent(), QStringLiteral("Signup"));
  submit->button()->setObjectName(QStringLiteral("updateInfoButton"));
  column->addWidget(submit, 0, Qt::AlignHCenter);
  return card;
}

// Redraws the photo button from the controller's current pick and leaves the rest of the card
// untouched.
void UpdateInfoView::rebuildPhoto() {
  UpdateInfoCon* c = m_controller;
  if (!c) return;
  QPointer<UpdateInfoCon> controller(c);
  // No pick is passed as nullopt and not as an empty name, so the two cases stay distinct: a
  // picked "me.png" arrives as that name. The explicit optional type is needed because a QString
  // and nullopt have no common type in a conditional expression.
  account_fields::rebuildPhotoButton(
      m_photo, c->pickedImage ? std::optional<QString>(c->pickedImage->name) : std::nullopt,
      QStringLiteral("Choose image"), [controller] {
        // The picking runs as a task of its own, and the new name shows up here once the
        // controller signals an update.
        if (controller) platform::spawn("choosing the personal photo", controller->uploadFuc());
      });
}
