/*
 * Builds the form for adding or editing a field report. The fields write into text controllers
 * owned by the page controller, so sending needs no step that collects the input from the widgets.
 * They share the controller's form state, and isEdit decides the titles and what the pickers start
 * with. Callbacks go through guarded pointers, because they can run after the page controller has
 * gone.
 */
#include "view/msl/field_report_form_view.h"

#include "app_host.h"
#include "control/msl/field_report_form_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/validators.h"
#include "view/msl/msl_doctor_field.h"
#include "view/msl/msl_pickers.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QVBoxLayout>

namespace {
// A task with nothing to do, which the send handler returns when the controller has gone.
QCoro::Task<> nothing() { co_return; }

// The accent of the field report's button.
const QColor kSendColour = QColor::fromRgba(0xFFF1CCB3);
}  // namespace

QWidget* FieldReportFormView::build(AppHost& host, platform::PageContext& context) {
  return new FieldReportFormView(host, context);
}

FieldReportFormView::FieldReportFormView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("fieldReportFormView"));
  m_controller = pageController<FieldReportFormCon>(host, context);
  // Without a controller the page is titled as an add and gets no card, just the app bar over an
  // empty body.
  const bool edit = m_controller && m_controller->isEdit;

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  if (m_controller) column->addWidget(buildCard());
  column->addStretch(1);
  auto* scaffold = new PageScaffold(
      {.appBar =
           new MyAppBar(host, edit ? QStringLiteral("Update Report") : QStringLiteral("Add Report"), true),
       .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

// Needs a live controller, which is dereferenced at once; the constructor tests for it before the
// call.
QWidget* FieldReportFormView::buildCard() {
  FieldReportFormCon* c = m_controller;
  FormState* form = &c->formKey;
  // The plain pointer c serves while the card is being built. The lambdas take the guarded
  // pointers instead, since they run later, when controller or host may no longer exist.
  const QPointer<FieldReportFormCon> controller(c);
  const QPointer<AppHost> host(&m_host);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("fieldReportCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Date Field")));
  CustomTextFormField::Options date;
  date.hint = QStringLiteral("Enter the date of field");
  date.prefixIcon = AppIcons::kCalendarToday;
  // Filled by the date picker only: typed keys are refused; Space or Enter opens the picker.
  date.keyboard = KeyboardKind::none;
  date.maxLines = 1;
  date.form = form;
  date.objectName = QStringLiteral("fieldDateField");
  date.validator = &requiredTextValidator;
  // The picker is given the same date text that the field is bound to, so the picked day shows up
  // without being copied.
  date.onTap = [controller, host] {
    if (controller && host)
      platform::spawn("picking the field date", datePickSingle(*host, &controller->date));
  };
  column->addWidget(new CustomTextFormField(&c->date, date));

  column->addWidget(CustomTextLabel(QStringLiteral("Med. Rep. Name")));
  UserPickerFieldOptions users;
  users.hint = QStringLiteral("Choose from the list.");
  users.spinnerSize = 25;
  // An edit preselects the representative from the name text alone, so this map has no zone or
  // other entries. An add starts with nothing selected.
  if (c->isEdit) users.selected = QVariantMap{{QStringLiteral("name"), c->medRepName.text()}};
  // An entry in the dropdown is not enough: the controller's name text must be filled as well. If
  // either is missing, or the controller has gone, the message is returned and the form is not
  // valid.
  users.validator = [controller](const QVariant& entry) -> std::optional<QString> {
    if (!entry.isValid() || !controller || controller->medRepName.text().isEmpty())
      return QStringLiteral("Please select the name");
    return std::nullopt;
  };
  users.onChosen = [controller](const QVariantMap& user) {
    if (controller) controller->chooseUser(user);
  };
  column->addWidget(userPickerField(&c->users, users, form));

  column->addWidget(CustomTextLabel(QStringLiteral("Doctor Name")));
  // The targets are given by position: search, doctor name, zone, region. All four have the same
  // type, so swapping two would still compile and write to the wrong text.
  column->addWidget(mslDoctorField(&c->doctors, {&c->drSearch, &c->drName, &c->zone, &c->region}, form));

  column->addWidget(CustomTextLabel(QStringLiteral("List the Product")));
  // The products are kept as one text and split with the separator the picker joins them with: "A,
  // B" becomes A and B. The test for empty text matters, because splitting an empty string gives a
  // list with one empty name and not an empty list.
  const QStringList chosen =
      c->isEdit && !c->items.text().isEmpty() ? c->items.text().split(QStringLiteral(", ")) : QStringList();
  column->addWidget(mslProductPickerField(
      &c->products, chosen,
      [controller](const QString& names) {
        if (controller) controller->items.setText(names);
      },
      form));

  column->addWidget(CustomTextLabel(QStringLiteral("Notes !!")));
  CustomTextFormField::Options notes;
  notes.hint = QStringLiteral("Write notes");
  notes.form = form;
  notes.objectName = QStringLiteral("fieldNotesField");
  notes.validator = &requiredTextValidator;
  column->addWidget(new CustomTextFormField(&c->notes, notes));

  column->addWidget(CustomTextLabel(QStringLiteral("Evaluation (10 Points)")));
  CustomTextFormField::Options evaluation;
  evaluation.hint = QStringLiteral("Evaluation the Med. Rep.");
  evaluation.form = form;
  evaluation.objectName = QStringLiteral("fieldEvaluationField");
  // The date and the notes merely have to be filled in; the evaluation goes through a check of its
  // own that belongs to the controller class.
  evaluation.validator = &FieldReportFormCon::validateEvaluation;
  column->addWidget(new CustomTextFormField(&c->evaluation, evaluation));

  // The handler returns the task and does not spawn it, unlike the date picker above, so the
  // button gets hold of the running request.
  auto* send = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->sendReport();
      },
      kSendColour, c->isEdit ? QStringLiteral("Update") : QStringLiteral("Send"));
  send->button()->setObjectName(QStringLiteral("sendFieldReport"));
  column->addSpacing(10);
  column->addWidget(send, 0, Qt::AlignHCenter);
  return card;
}
