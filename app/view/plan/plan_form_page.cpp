/*
 * Builds the weekly plan form over texts that belong to the controller, so the fields write
 * straight into what submit() works with. PlanFormPage lays out the page and buildForm() the card
 * with the date, the day fields and the button. Pressing the button awaits the controller's
 * submit() and turns a failed state into an exception. The new plan and the edit differ only in
 * their controller type, date hint, button text and object name.
 */
#include "view/plan/plan_form_page.h"

#include "app_host.h"
#include "control/plan/plan_form_con.h"
#include "model/class/app_exception.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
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
// A finished task for the button when there is no controller left to submit to.
QCoro::Task<> nothing() { co_return; }

// The form's post, failing when the request failed, so that the button shows its error face.
QCoro::Task<> submitShowingFailure(QPointer<PlanFormCon> controller) {
  if (!controller) co_return;
  co_await controller->submit();
  // The page and its controller can be released while the request runs, so the pointer is tested
  // again before the state is read.
  if (!controller) co_return;
  // Submit reports its outcome through postState and not through a result. Success and loading
  // pass quietly; every other state throws, which is how the button learns of the failure.
  const StatusRequest state = controller->postState;
  if (state != StatusRequest::success && state != StatusRequest::loading) throw AppException();
}
}  // namespace

PlanFormPage::PlanFormPage(AppHost& host, PlanFormCon* controller, const QString& dateHint,
                           const QString& button, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  // Without a controller there are no texts to bind, so the page is left with its bar and an empty
  // body.
  if (m_controller) column->addWidget(buildForm(dateHint, button));
  column->addStretch(1);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Weekly Plan"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* PlanFormPage::buildForm(const QString& dateHint, const QString& button) {
  PlanFormCon* c = m_controller;
  // The date and the day fields all join this one form state, which lives in the controller and
  // not in the page.
  FormState* form = &c->formKey;
  // Asked once, while the form is built: a later change of the answer would not reach fields that
  // already exist.
  const bool required = c->validates();
  const QPointer<PlanFormCon> controller(c);
  // The tap handler runs later, so it holds guarded pointers to both objects and does nothing once
  // either is gone.
  const QPointer<AppHost> host(&m_host);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("planCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Start week")));
  CustomTextFormField::Options date;
  date.hint = dateHint;
  date.prefixIcon = AppIcons::kCalendarToday;
  // The date comes from the picker that a tap opens, so no keyboard is wanted.
  date.keyboard = KeyboardKind::none;
  date.maxLines = 1;
  date.form = form;
  date.objectName = QStringLiteral("planDateField");
  if (required) date.validator = &requiredTextValidator;
  date.onTap = [controller, host] {
    if (controller && host)
      platform::spawn("picking the week's first day", datePickSingle(*host, &controller->date));
  };
  column->addWidget(new CustomTextFormField(&c->date, date));

  // Saturday to Thursday, in the order of the working week; Friday has no field. Each name is
  // paired with the controller's own text, so a wrong pair would file a day's plan under another
  // day.
  const std::pair<const char*, TextController*> days[] = {{"Saturday", &c->sat},  {"Sunday", &c->sun},
                                                          {"Monday", &c->mon},    {"Tuesday", &c->tu},
                                                          {"Wednesday", &c->wed}, {"Thursday", &c->thu}};
  for (const auto& [day, text] : days) {
    const QString name = QString::fromLatin1(day);
    column->addWidget(CustomTextLabel(name));
    CustomTextFormField::Options options;
    options.hint = name;
    options.form = form;
    // The first three letters make the object name: "Wednesday" gives "planWedField".
    options.objectName = QStringLiteral("plan") + name.left(3) + QStringLiteral("Field");
    if (required) options.validator = &requiredTextValidator;
    column->addWidget(new CustomTextFormField(text, options));
  }

  auto* send = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        // This lambda is no coroutine itself; it passes the guarded pointer by value to one that
        // keeps its own copy.
        if (!controller) return nothing();
        return submitShowingFailure(controller);
      },
      AppColors::accent(), button);
  send->button()->setObjectName(QStringLiteral("submitPlan"));
  column->addSpacing(10);
  column->addWidget(send, 0, Qt::AlignHCenter);
  return card;
}

PlanView::PlanView(AppHost& host, platform::PageContext& context)
    : PlanFormPage(host, pageController<PlanCon>(host, context), QStringLiteral("First day in week"),
                   QStringLiteral("Add"), context.pageParent) {
  setObjectName(QStringLiteral("planView"));
}

QWidget* PlanView::build(AppHost& host, platform::PageContext& context) {
  return new PlanView(host, context);
}

// The controller can read the plan to edit from the route's arguments, which pageController()
// passes on when the constructor accepts them.
PlanEdit::PlanEdit(AppHost& host, platform::PageContext& context)
    : PlanFormPage(host, pageController<PlanEditCon>(host, context),
                   QStringLiteral("Date (First day in week) "), QStringLiteral("Update"),
                   context.pageParent) {
  setObjectName(QStringLiteral("planEdit"));
}

QWidget* PlanEdit::build(AppHost& host, platform::PageContext& context) {
  return new PlanEdit(host, context);
}
