/*
 * Posts the typed e-mail to the password reminder endpoint and turns the answer into either isSent
 * or a "Not found" dialog. The work runs in a static coroutine that holds the controller by
 * QPointer, so closing the page during the request ends it quietly.
 */
#include "control/auth/sendpasswordcon.h"

#include "app_host.h"
#include "control/auth/auth_requests.h"
#include "control/crud/crud.h"
#include "model/design/dialog_without_btn.h"

SendPasswordCon::SendPasswordCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), email(this), formKey(this), m_host(host) {}

QCoro::Task<> SendPasswordCon::sendPassword() { return send(QPointer<SendPasswordCon>(this)); }

QCoro::Task<> SendPasswordCon::send(QPointer<SendPasswordCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // A new request takes back the advice of the last one until it is answered.
  if (self->isSent) {
    self->isSent = false;
    self->update();
  }
  // Comes after isSent is withdrawn, so a form that fails validation also takes down the earlier
  // advice.
  if (!self->formKey.validate()) co_return;
  const ApiRequest request = auth_requests::returnPassword(self->email.text().toLower());
  const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
  // Thrown before the page is tested, so the awaiting caller sees the failure even if the page has
  // closed.
  if (!reply) throw AppException(QStringLiteral("the password reminder got no answer"));
  if (!self || !host) co_return;
  if (crud_detail::isSuccess(*reply)) {
    self->isSent = true;
    self->update();
    co_return;
  }
  dialogWithoutBtn(*host, QStringLiteral("Not found"),
                   QStringLiteral("These emails were not found in the Velmora database."), DialogKind::info);
}
