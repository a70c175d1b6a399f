/*
 * Lays out the form for one training session, either blank or filled for an edit, inside a page
 * frame. The fields work on the text values of the page's controller, and the two multiple-choice
 * pickers write their choices there as one joined string, so that the send button only has to
 * start the controller's task. The inputs share the controller's form state. Callbacks hold
 * guarded pointers to the controller and the host, because they can run after either is gone.
 */
#include "view/msl/msl_training_form_view.h"

#include "app_host.h"
#include "control/msl/training_form_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/theme/app_colors.h"
#include "view/msl/msl_pickers.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QVBoxLayout>

namespace {
// A task that finishes at once, for a press on the send button when there is no controller left to
// do the work.
QCoro::Task<> nothing() { co_return; }

// Undoes the joining with ", " done when a choice changes: "A, B" gives "A" and "B". Both sides
// must keep the same separator. Empty text is handled apart because split() would return a list of
// one empty string, which would count as a chosen entry.
QStringList splitJoined(const QString& text) {
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}
}  // namespace

QWidget* MSLTrainingFormView::build(AppHost& host, platform::PageContext& context) {
  return new MSLTrainingFormView(host, context);
}

MSLTrainingFormView::MSLTrainingFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("mslTrainingFormView"));
  m_controller = pageController<TrainingFormCon>(host, context);
  const bool edit = m_controller && m_controller->isEdit;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  // buildCard dereferences the controller, so it may be called only when there is one; otherwise
  // the page is just its frame and title.
  if (m_controller) column->addWidget(buildCard());
  column->addStretch(1);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(
           host, edit ? QStringLiteral("Update Training") : QStringLiteral("Training Report"), true),
       .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* MSLTrainingFormView::buildCard() {
  TrainingFormCon* c = m_controller;
  FormState* form = &c->formKey;
  const QPointer<TrainingFormCon> controller(c);
  const QPointer<AppHost> host(&m_host);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("trainingCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Date of Training")));
  CustomTextFormField::Options date;
  date.hint = QStringLiteral("Enter the date of training");
  date.prefixIcon = AppIcons::kCalendarToday;
  // The field asks for no keyboard: a tap opens the date picker, which is given the controller's
  // date to work on. The validator therefore tests only for emptiness, not for the form of the
  // date.
  date.keyboard = KeyboardKind::none;
  date.maxLines = 1;
  date.form = form;
  date.objectName = QStringLiteral("trainingDateField");
  date.validator = [](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return QStringLiteral("The date is required");
    return std::nullopt;
  };
  date.onTap = [controller, host] {
    // The picker runs as a task of its own and outlasts this call, so both the host and the
    // controller are checked before it starts.
    if (controller && host)
      platform::spawn("picking the training date", datePickSingle(*host, &controller->date));
  };
  column->addWidget(new CustomTextFormField(&c->date, date));

  // When editing, the trainee cannot be changed: the picker is left out, and its validator with
  // it, so the form does not demand a name that the user has no means to give.
  if (!c->isEdit) {
    column->addWidget(CustomTextLabel(QStringLiteral("Name")));
    UserPickerFieldOptions users;
    users.hint = QStringLiteral("Choose the name from list");
    users.spinnerSize = 30;
    users.validator = [](const QVariant& entry) -> std::optional<QString> {
      // No choice can reach this as an invalid value or as an empty map; both are refused.
      if (!entry.isValid() || entry.toMap().isEmpty())
        return QStringLiteral("At least one name must be selected.");
      return std::nullopt;
    };
    users.onChosen = [controller](const QVariantMap& user) {
      if (controller) controller->chooseUser(user);
    };
    column->addWidget(userPickerField(&c->users, users, form));
  }

  column->addWidget(CustomTextLabel(QStringLiteral("List the product")));
  // The stored names are split only for an edit. A new session starts with nothing chosen,
  // whatever the controller's text holds.
  column->addWidget(mslProductPickerField(
      &c->productPicker, c->isEdit ? splitJoined(c->products.text()) : QStringList(),
      [controller](const QString& names) {
        if (controller) controller->products.setText(names);
      },
      form));

  column->addWidget(CustomTextLabel(QStringLiteral("Training Type")));
  CustomDropMenuMultiOptions types;
  for (const QString& type : AppList::trainingType()) types.items.append(type);
  types.hint = QStringLiteral("What type of training is it?");
  types.popupTitle = QStringLiteral("Select the training type");
  for (const QString& type : c->isEdit ? splitJoined(c->types.text()) : QStringList())
    types.selectedItems.append(type);
  types.validator = [](const QVariantList& chosen) -> std::optional<QString> {
    if (chosen.isEmpty()) return QStringLiteral("At least one item must be selected.");
    return std::nullopt;
  };
  // The controller keeps the kinds as text, not as a list: choosing two kinds "A" and "B" stores
  // "A, B", and clearing the choice stores an empty string. The evaluation's validator reads this
  // same text.
  types.onChanged = [controller](const QVariantList& chosen) {
    QStringList names;
    for (const QVariant& item : chosen) names.append(item.toString());
    if (controller) controller->types.setText(names.join(QStringLiteral(", ")));
  };
  auto* typePicker = new CustomDropMenuMulti(types, form);
  typePicker->setObjectName(QStringLiteral("trainingTypePicker"));
  column->addWidget(typePicker);

  column->addWidget(CustomTextLabel(QStringLiteral("Evaluation of role play")));
  CustomTextFormField::Options evaluation;
  evaluation.hint = QStringLiteral("Evaluate from 10 point");
  evaluation.form = form;
  evaluation.objectName = QStringLiteral("trainingEvaluationField");
  // The kinds are read when the check runs, not when the form is built, so a later change of the
  // training type counts. With the controller gone the check gets an empty list of kinds.
  evaluation.validator = [controller](const QString& text) -> std::optional<QString> {
    return TrainingFormCon::validateEvaluation(text, controller ? controller->types.text() : QString());
  };
  column->addWidget(new CustomTextFormField(&c->evaluation, evaluation));

  auto* send = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // This lambda is a plain function that hands on a task, not a coroutine itself. Its
        // captured pointer is read before anything suspends, so the task does not depend on the
        // lambda's lifetime.
        if (!controller) return nothing();
        return controller->enterData();
      },
      AppColors::accent(), c->isEdit ? QStringLiteral("Update") : QStringLiteral("Send"));
  send->button()->setObjectName(QStringLiteral("sendTraining"));
  column->addSpacing(10);
  column->addWidget(send, 0, Qt::AlignHCenter);
  return card;
}
