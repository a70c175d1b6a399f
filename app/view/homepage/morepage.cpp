/*
 * Builds a settings page as one column: a card of fixed facts, then rows whose taps act on the
 * theme, the router or the home screen's controller. The page keeps no settings of its own: the
 * settings dialog reads its lists and current choices from the controller, and both it and the
 * contact dialog write back through it. Callbacks can run long after the method that made them has
 * returned, so they capture guarded pointers by value and test them before use. Those two dialogs
 * open only while both a router and the controller exist.
 */
#include "view/homepage/morepage.h"

#include "app_host.h"
#include "control/homepage/homepagecon.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_frame.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/list_rows.h"
#include "model/design/validators.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/theme_services.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Word wrap lets a long text break over several lines instead of forcing the dialog wider. The
// caller still has to add the label to a dialog body.
QLabel* centredLabel(const QString& text, const QString& name, const TextStyle& style) {
  QLabel* label = plainLabel(text, name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  style.applyTo(label);
  return label;
}

// A task that completes without waiting for anything. It gives a callback that must return a task
// something valid to return when its controller is gone.
QCoro::Task<> nothingToDo() { co_return; }
}  // namespace

MorePage::MorePage(AppHost& host, HomePageCon* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("morePage"));
  // The lookup may find no theme controller, so the pointer is tested before each use below.
  m_theme = host.registry().find<ThemeController>();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(10);

  auto* about = new Card;
  about->setObjectName(QStringLiteral("aboutCard"));
  auto* aboutRows = new QVBoxLayout(about);
  aboutRows->setContentsMargins(0, 10, 0, 10);
  aboutRows->setSpacing(4);
  aboutRows->addWidget(CustomListTile(QStringLiteral("Name"), QStringLiteral("Velmora")));
  aboutRows->addWidget(
      CustomListTile(QStringLiteral("Description"), QStringLiteral("Effortless Reporting System")));
  aboutRows->addWidget(CustomListTile(QStringLiteral("Powerd by"), QStringLiteral("Talvessin")));
  aboutRows->addWidget(CustomListTile(QStringLiteral("Version"), QStringLiteral("1.3.6")));
  column->addWidget(about);

  QPointer<MorePage> self(this);
  // Adds one row at the end of the column, so the order of the calls below is the order on screen.
  // The outer lambda may capture by reference because it is used only inside this constructor; the
  // tap callback outlives it and therefore copies the guarded page pointer and the member function
  // pointer.
  auto row = [&](const char* name, const QString& title, const std::optional<QString>& subtitle,
                 char16_t icon, void (MorePage::*action)()) {
    QWidget* tile = CustomListTile2(
        title, subtitle,
        [self, action] {
          if (self) (self->*action)();
        },
        icon, AppIcons::kArrowCircleRight);
    tile->setObjectName(QString::fromLatin1(name));
    column->addWidget(tile);
  };
  // A missing theme controller counts as light. The icon shows the mode a tap leads to, not the
  // current one: dark gives the light-mode icon, light gives the dark-mode icon.
  const bool dark = m_theme && m_theme->isDark();
  QPointer<ThemeController> theme = m_theme;
  QWidget* mode = CustomListTile2(
      QStringLiteral("Change Mode"), std::nullopt,
      [theme] {
        if (theme) theme->toggleTheme();
      },
      dark ? AppIcons::kLightMode : AppIcons::kDarkMode, AppIcons::kArrowCircleRight);
  mode->setObjectName(QStringLiteral("rowChangeMode"));
  mode->setProperty("leadingIcon", int(dark ? AppIcons::kLightMode : AppIcons::kDarkMode));
  column->addWidget(mode);
  row("rowChangeDatabaseTime", QStringLiteral("Change Database Time"),
      QStringLiteral("Change the the colors of time after.\nDefault is 12:00 AM\nDefault is Next Day"),
      AppIcons::kAccessTime, &MorePage::openSettingsDialog);
  row("rowShare", QStringLiteral("Share the Velmora"), std::nullopt, AppIcons::kShare, &MorePage::share);
  row("rowContactUs", QStringLiteral("Contact Us"), std::nullopt, AppIcons::kCall,
      &MorePage::openContactDialog);
  // This row works through the host rather than a method of the page, so it guards the host
  // itself. The router is fetched at tap time, and without one the tap does nothing.
  QPointer<AppHost> guard(&host);
  QWidget* aboutRow = CustomListTile2(
      QStringLiteral("About"), std::nullopt,
      [guard] {
        if (guard && guard->router())
          platform::spawn("opening About", guard->router()->toNamed(QStringLiteral("/AboutNew")));
      },
      AppIcons::kInfo, AppIcons::kArrowCircleRight);
  aboutRow->setObjectName(QStringLiteral("rowAbout"));
  column->addWidget(aboutRow);
  row("rowLogOut", QStringLiteral("Log Out"), std::nullopt, AppIcons::kLogout, &MorePage::askSignOut);
  // The stretch takes the height left over, which keeps the rows together at the top.
  column->addStretch(1);
}

void MorePage::share() {
  if (m_controller) m_controller->share();
}

void MorePage::openSettingsDialog() {
  platform::Router* router = m_host.router();
  if (!router || !m_controller) return;
  // The dropdown callbacks capture this copy instead of the page, so they depend only on the
  // controller: once it is destroyed, a choice is ignored.
  QPointer<HomePageCon> controller = m_controller;
  // Both stored values serve as zero-based positions in the controller's option lists, not as
  // texts.
  const qint64 day = m_controller->lateEntryDay();
  const qint64 hours = m_controller->lateEntryHour();

  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("settingsDialog"));
  QLabel* title =
      centredLabel(QStringLiteral("Change Database Time"), QStringLiteral("dialogTitle"), fontStyle18bold());
  frame->body()->addWidget(title);

  // Day.
  QVariantList days;
  // Names go in unsorted and unfiltered, so a position in this list is the same position in
  // dayOptions. The preselection below relies on that.
  for (const auto& [name, value] : m_controller->dayOptions) days << name;
  frame->body()->addWidget(
      centredLabel(QStringLiteral("Change Day"), QStringLiteral("settingsDayLabel"), fontStyle15Bold()));
  CustomDropMenuOptions dayMenu;
  dayMenu.items = days;
  dayMenu.hint = QStringLiteral("Day");
  // value() gives an invalid QVariant for a position outside the list, where operator[] would
  // require a valid one. Day 1 preselects the second name; day -1, or a day equal to the list's
  // size, preselects no name.
  dayMenu.selectedItem = days.value(int(day));
  // Each dropdown writes its choice at once; closing saves nothing more.
  dayMenu.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseDay(item.toString());
  };
  auto* dayField = new CustomDropMenu(dayMenu);
  dayField->setObjectName(QStringLiteral("settingsDayMenu"));
  frame->body()->addWidget(dayField);

  // Hour.
  QVariantList hourItems;
  for (const QString& hour : m_controller->hoursList) hourItems << hour;
  frame->body()->addWidget(centredLabel(QStringLiteral("Change Hour (24h)"),
                                        QStringLiteral("settingsHourLabel"), fontStyle15Bold()));
  CustomDropMenuOptions hourMenu;
  hourMenu.items = hourItems;
  hourMenu.hint = QStringLiteral("Hour (24h)");
  // The same lookup by position: hour 3 preselects the fourth entry of hoursList, so the order of
  // that list must agree with the stored number.
  hourMenu.selectedItem = hourItems.value(int(hours));
  hourMenu.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseHour(item.toString());
  };
  auto* hourField = new CustomDropMenu(hourMenu);
  hourField->setObjectName(QStringLiteral("settingsHourMenu"));
  frame->body()->addWidget(hourField);

  // Colour: the first option of the stored value, red when none matches.
  QVariantList colorNames;
  for (const QVariantMap& option : m_controller->colorOptions)
    colorNames << option.value(QStringLiteral("name"));
  frame->body()->addWidget(
      centredLabel(QStringLiteral("Change Color"), QStringLiteral("settingsColorLabel"), fontStyle15Bold()));
  CustomDropMenuOptions colorMenu;
  colorMenu.items = colorNames;
  colorMenu.hint = QStringLiteral("Color");
  // Unlike the day and the hour, the colour is preselected by its name, so this text must equal
  // one of the names collected above to match an item.
  colorMenu.selectedItem = m_controller->lateEntryColorName();
  colorMenu.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseColor(item.toString());
  };
  auto* colorField = new CustomDropMenu(colorMenu);
  colorField->setObjectName(QStringLiteral("settingsColorMenu"));
  frame->body()->addWidget(colorField);

  // The dialog is shown before its Close button exists, because the button's callback needs the
  // handle that showDialog() returns. The button then joins the body of the frame already handed
  // to the router.
  const platform::DialogHandle handle =
      router->showDialog(frame, {true, QStringLiteral("Change Database Time")});
  QPointer<platform::Router> routerGuard(router);
  QPushButton* close = CustomActionButton(
      [routerGuard, handle] {
        if (routerGuard) routerGuard->closeDialog(handle);
      },
      QStringLiteral("Close"), AppColors::accent());
  close->setObjectName(QStringLiteral("settingsClose"));
  close->setMinimumWidth(120);
  frame->body()->addWidget(close, 0, Qt::AlignHCenter);
}

void MorePage::openContactDialog() {
  platform::Router* router = m_host.router();
  if (!router || !m_controller) return;
  QPointer<HomePageCon> controller = m_controller;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("contactDialog"));

  QLabel* icon = plainLabel(AppIcons::glyph(AppIcons::kCall), QStringLiteral("contactIcon"));
  icon->setFont(AppIcons::font(50));
  icon->setAlignment(Qt::AlignCenter);
  QPalette palette = icon->palette();
  // QLabel draws its text in the WindowText role. Starting from the label's own palette changes
  // that one colour and keeps the others.
  palette.setColor(QPalette::WindowText, AppColors::accent());
  icon->setPalette(palette);
  frame->body()->addWidget(icon);
  frame->body()->addWidget(
      centredLabel(QStringLiteral("Contact Us"), QStringLiteral("dialogTitle"), fontStyle18bold()));

  CustomDropMenuOptions typeMenu;
  typeMenu.items = {QStringLiteral("Issue Report"), QStringLiteral("Feedback"), QStringLiteral("Suggestion")};
  typeMenu.hint = QStringLiteral("Type of message");
  typeMenu.validator = &requiredSelectionValidator;
  typeMenu.onChanged = [controller](const QVariant& item) {
    if (controller) controller->messageTypeController.setText(item.toString());
  };
  // The type menu and the message field receive the same form key, which ties both inputs to one
  // form held by the controller.
  auto* type = new CustomDropMenu(typeMenu, &m_controller->contactFormKey);
  type->setObjectName(QStringLiteral("contactTypeMenu"));
  type->setFixedWidth(300);
  frame->body()->addWidget(type, 0, Qt::AlignHCenter);

  CustomTextFormField::Options message;
  message.hint = QStringLiteral("Message");
  message.maxLines = 10;
  message.form = &m_controller->contactFormKey;
  message.objectName = QStringLiteral("contactMessageField");
  auto* messageField = new CustomTextFormField(&m_controller->messageController, message);
  messageField->setFixedWidth(300);
  frame->body()->addWidget(messageField, 0, Qt::AlignHCenter);

  auto* send = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // The lambda is not a coroutine itself, it only passes on a task. Its captured pointer is
        // therefore needed only until this call returns, not while the sending is under way.
        if (!controller) return nothingToDo();
        return controller->sendContact();
      },
      AppColors::accent(), QStringLiteral("Send"));
  send->button()->setObjectName(QStringLiteral("contactSend"));
  frame->body()->addWidget(send);

  // The handle is kept in the controller, whose sendContact() does the sending; in the settings
  // dialog the Close button holds it instead.
  m_controller->contactDialog = router->showDialog(frame, {true, QStringLiteral("Contact Us")});
}

// Nothing is signed out before the answer. "Yes" starts signOut() through spawn(), since the
// callback is a plain function and cannot await it; "No" only runs closeAllSnackbarsAction() on
// the host.
void MorePage::askSignOut() {
  QPointer<HomePageCon> controller = m_controller;
  QPointer<AppHost> guard(&m_host);
  dialogWithBtn(
      m_host, DialogKind::question, QStringLiteral("Are you sure to sign-out"), QStringLiteral("Yes"),
      [controller] {
        if (controller) platform::spawn("the sign-out", controller->signOut());
      },
      QStringLiteral("No"),
      [guard] {
        if (guard) closeAllSnackbarsAction(*guard);
      });
}
