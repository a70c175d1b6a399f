/*
 * Builds the form that creates an activity or updates an existing one. The view keeps no form data
 * itself: the text fields work on the controller's text objects, the two menus report through its
 * choose methods, and all inputs share its FormState. The send button hands over to the
 * controller's sendActivity. With no controller the page shows its bar and an empty body.
 */
#include "view/msl/activity_form_view.h"

#include "app_host.h"
#include "control/msl/activity_form_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"

#include <QVBoxLayout>

namespace {
// A task that ends at once, for callbacks that must return a task although their controller is
// gone.
QCoro::Task<> nothing() { co_return; }

QVariantList variants(const QStringList& texts) {
  QVariantList items;
  for (const QString& text : texts) items.append(text);
  return items;
}

// `text` and `form` point at the controller's own members, not at copies, so what is typed is
// there when the form is sent.
CustomTextFormField* textField(TextController* text, FormState* form, const QString& hint,
                               const QString& name) {
  CustomTextFormField::Options options;
  options.hint = hint;
  options.form = form;
  options.objectName = name;
  options.validator = &requiredTextValidator;
  return new CustomTextFormField(text, options);
}

// An invalid `selected` means that nothing is chosen yet. The menu works with QVariant items, and
// `onChosen` gets the plain text of the picked one.
CustomDropMenu* choice(const QStringList& items, const QString& hint, const QVariant& selected,
                       FormState* form, std::function<void(const QString&)> onChosen, const QString& name) {
  CustomDropMenuOptions options;
  options.items = variants(items);
  options.hint = hint;
  options.selectedItem = selected;
  options.validator = &requiredSelectionValidator;
  // `onChosen` is called without a test, so callers must pass a real function: calling an empty
  // std::function throws. It has been moved from here on and cannot be used again below.
  options.onChanged = [onChosen = std::move(onChosen)](const QVariant& item) { onChosen(item.toString()); };
  auto* menu = new CustomDropMenu(options, form);
  menu->setObjectName(name);
  return menu;
}
}  // namespace

QWidget* ActivityFormView::build(AppHost& host, platform::PageContext& context) {
  return new ActivityFormView(host, context);
}

ActivityFormView::ActivityFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("activityFormView"));
  m_controller = pageController<ActivityCon>(host, context);
  // The null test must come first. Without a controller the title falls back to "New Activity".
  const bool edit = m_controller && m_controller->isEdit;

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  // buildCard reads the controller straight away, so it may run only when there is one.
  if (m_controller) column->addWidget(buildCard());
  column->addStretch(1);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, edit ? QStringLiteral("Update Activity") : QStringLiteral("New Activity"),
                              true),
       .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

// Needs a non-null m_controller. The raw pointer `c` serves while the card is being built; the
// callbacks run later, so they capture the QPointer and test it on each call.
QWidget* ActivityFormView::buildCard() {
  ActivityCon* c = m_controller;
  FormState* form = &c->formKey;
  const QPointer<ActivityCon> controller(c);
  // m_host is a reference and cannot tell whether the host still exists, so the tap handler gets a
  // pointer that can.
  const QPointer<AppHost> host(&m_host);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("activityCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Activiy Date")));
  CustomTextFormField::Options date;
  date.hint = QStringLiteral("Enter the date of activity");
  date.prefixIcon = AppIcons::kCalendarToday;
  // Filled by the date picker only: typed keys are refused; Space or Enter opens the picker.
  date.keyboard = KeyboardKind::none;
  date.maxLines = 1;
  date.form = form;
  date.objectName = QStringLiteral("activityDateField");
  date.validator = &requiredTextValidator;
  // The picker is given the same text object as the field below, which is how the picked date gets
  // into the form.
  date.onTap = [controller, host] {
    if (controller && host)
      platform::spawn("picking the activity date", datePickSingle(*host, &controller->date));
  };
  column->addWidget(new CustomTextFormField(&c->date, date));

  // A choice shows the current value only when editing.
  column->addWidget(CustomTextLabel(QStringLiteral("Activity Type")));
  // For a new activity the invalid QVariant leaves the menu without a choice, so the validator has
  // something to refuse. The picked text goes through chooseType instead of being written to the
  // text object here.
  column->addWidget(choice(
      AppList::activityTypeList(), QStringLiteral("Type of Activity"),
      c->isEdit ? QVariant(c->type.text()) : QVariant(), form,
      [controller](const QString& chosen) {
        if (controller) controller->chooseType(chosen);
      },
      QStringLiteral("activityTypeMenu")));

  column->addWidget(CustomTextLabel(QStringLiteral("Activity Name")));
  column->addWidget(
      textField(&c->name, form, QStringLiteral("The name of Activity"), QStringLiteral("activityNameField")));

  column->addWidget(CustomTextLabel(QStringLiteral("Governorate")));
  // This hint is the same as that of the location field below; the object names tell the two
  // inputs apart.
  column->addWidget(choice(
      AppList::zonesList(), QStringLiteral("Where does the activity occur?"),
      c->isEdit ? QVariant(c->governorate.text()) : QVariant(), form,
      [controller](const QString& chosen) {
        if (controller) controller->chooseGovernorate(chosen);
      },
      QStringLiteral("activityGovernorateMenu")));

  column->addWidget(CustomTextLabel(QStringLiteral("Activity Location")));
  column->addWidget(textField(&c->location, form, QStringLiteral("Where does the activity occur?"),
                              QStringLiteral("activityLocationField")));

  // The callback is no coroutine itself: it returns the controller's task, or the finished one
  // from nothing(), so its capture is not needed once the task is under way. The caption is read
  // once, when the card is built, and does not follow a later change of isEdit.
  auto* send = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->sendActivity();
      },
      AppColors::accent(), c->isEdit ? QStringLiteral("Update") : QStringLiteral("Send"));
  send->button()->setObjectName(QStringLiteral("sendActivity"));
  column->addSpacing(10);
  column->addWidget(send, 0, Qt::AlignHCenter);
  return card;
}
