/*
 * Holds the two steps of sending an MSL form: a check that ends in a dialog when a field is
 * invalid, and a post that closes the form and tells of success.
 */
#include "control/msl/msl_form_send.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "model/design/dialog_without_btn.h"
#include "model/design/form_state.h"
#include "model/function/own_page.h"

bool mslFormIsValid(AppHost& host, FormState& form) {
  if (form.validate()) return true;
  dialogWithoutBtn(host, QStringLiteral("Attention !!"),
                   QStringLiteral("You have forgotten some requirements."), DialogKind::info);
  return false;
}

QCoro::Task<bool> sendMslForm(QPointer<AppHost> host, QPointer<QObject> form, ApiRequest request,
                              QString successText) {
  const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  AppHost::alive(host);
  if (!reply || !crud_detail::isSuccess(*reply)) co_return false;
  // Closed before the dialog opens. A form already gone skips this step, yet the success is still
  // told.
  if (form) closeOwnPage(*host, form, QStringLiteral("done"));
  dialogWithoutBtn(*host, QStringLiteral("Success"), successText, DialogKind::success);
  co_return true;
}
