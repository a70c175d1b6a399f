/*
 * Runs the weekly-plan form for both adding and editing: the two share one way of sending and
 * differ in the request they build. Submitting checks the form, posts the request, then either
 * closes the page and reports success or leaves it open. The controller may go while the reply is
 * awaited, so what is needed from it is read before the post.
 */
#include "control/plan/plan_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"

#include "platform/state/router.h"

namespace {
void warnIncomplete(AppHost& host) {
  dialogWithoutBtn(host, QStringLiteral("I think you forget some requirment"), QString(),
                   DialogKind::warning);
}
}  // namespace

PlanFormCon::PlanFormCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      date(this),
      sat(this),
      sun(this),
      mon(this),
      tu(this),
      wed(this),
      thu(this),
      formKey(this),
      m_host(host) {}

// Matched to WeekTexts by position: swapping two values here would send one day's text as
// another's.
plan_requests::WeekTexts PlanFormCon::texts() const {
  return {date.text(), sat.text(), sun.text(), mon.text(), tu.text(), wed.text(), thu.text()};
}

QCoro::Task<> PlanFormCon::submit() { return send(QPointer<PlanFormCon>(this)); }

QCoro::Task<> PlanFormCon::send(QPointer<PlanFormCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The form is checked only when validates() says so; otherwise its fields are posted as they
  // are.
  if (self->validates() && !self->formKey.validate()) {
    warnIncomplete(*host);
    co_return;
  }
  self->postState = StatusRequest::loading;
  const ApiRequest request = self->request();
  const QString done = self->doneText();
  Crud* crud = host->registry().find<Crud>();
  if (!crud) co_return;
  const RequestResult<QJsonObject> result = co_await crud->postData(request);
  if (!host) co_return;
  // A failed call is kept as the state and shows no dialog here, while a reply that does not
  // report success brings the warning.
  if (result.isFailure()) {
    if (self) {
      self->postState = result.failure();
      self->update();
    }
    co_return;
  }
  if (!crud_detail::isSuccess(result.value())) {
    if (self) self->postState = StatusRequest::success;
    warnIncomplete(*host);
    co_return;
  }
  // The controller may go with its page, so the dialog below uses only the host and the text
  // copied earlier.
  if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
  dialogWithoutBtn(*host, done, QString(), DialogKind::success);
}

ApiRequest PlanCon::request() const {
  const Session session(m_host);
  return plan_requests::insertPlan(texts(), session.zone().textForm(), session.id().textForm(),
                                   session.username().textForm());
}

PlanEditCon::PlanEditCon(AppHost& host, QVariant arguments, QObject* parent)
    : PlanFormCon(host, parent), m_arguments(arguments.toMap()) {}

void PlanEditCon::onInit() {
  PlanFormCon::onInit();
  planId = m_arguments.value(QStringLiteral("planid")).toString();
  const std::pair<TextController*, const char*> fields[] = {{&date, "date"}, {&sat, "sat"}, {&sun, "sun"},
                                                            {&mon, "mon"},   {&tu, "tu"},   {&wed, "wed"},
                                                            {&thu, "thu"}};
  // An argument that is missing gives an empty text, so its field starts empty.
  for (const auto& [field, key] : fields) field->setText(m_arguments.value(QLatin1String(key)).toString());
}

// The plan is named by planId, which onInit reads from the arguments, so onInit must have run
// first. Unlike an insert, an edit passes no zone.
ApiRequest PlanEditCon::request() const {
  const Session session(m_host);
  return plan_requests::editPlan(texts(), session.id().textForm(), session.username().textForm(), planId);
}
