/*
 * Drives the form for a new vacation request: it fills in who is asking, keeps the end date in
 * step with the start and the number of days, looks up leaders and stores the request. onInit()
 * has to run before a leader lookup or a submit, since both send what it read from the session.
 * startDate() and endDate() hold the date rules for the live fields and for the submit alike. The
 * lookup and the submit run as static coroutines on a QPointer, because the form can close while
 * they wait.
 */
#include "control/vacation/vacation_insert_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/vacation/vacation_requests.h"
#include "model/class/json_text.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"
#include "model/function/send_notification_class.h"
#include "model/function/timezone.h"

#include "platform/state/router.h"

#include <QDate>
#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVacationInsert, "velmora.vacation.form")

VacationInsertCon::VacationInsertCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      days(this),
      from(this),
      to(this),
      reason(this),
      formKey(this),
      m_host(host) {}

void VacationInsertCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  userName = session.username().orEmpty();
  userID = session.id().textForm();
  userZone = session.zone().textForm();
  userCompany = session.company().textForm();
}

// The day count stays; only the two dates are emptied, so that an end date does not outlast the
// start it was computed from.
void VacationInsertCon::clearDates() {
  from.setText(QString());
  to.setText(QString());
  update();
}

// Month and day are padded to two digits because Qt::ISODate wants them: "2024-3-7" is read as
// "2024-03-07". The year is not padded, and a date that does not exist, such as "2024-2-30", gives
// nullopt.
std::optional<QDate> VacationInsertCon::startDate(const QString& start) {
  const QStringList parts = start.split(u'-');
  if (parts.size() != 3) return std::nullopt;
  const QDate first = QDate::fromString(
      parts[0] + u'-' + parts[1].rightJustified(2, u'0') + u'-' + parts[2].rightJustified(2, u'0'),
      Qt::ISODate);
  if (!first.isValid()) return std::nullopt;
  return first;
}

// The start is itself a day off, hence n - 1: "2024-2-28" with 3 days covers the 28th, the 29th
// and 1 March and gives "2024-03-01". Day text that is empty, not a whole number or too large for
// an int gives nullopt.
std::optional<QString> VacationInsertCon::endDate(const QString& start, const QString& dayCount) {
  const std::optional<QDate> first = startDate(start);
  bool number = false;
  const int n = dayCount.toInt(&number);
  if (!first || !number) return std::nullopt;
  return first->addDays(n - 1).toString(QStringLiteral("yyyy-MM-dd"));
}

void VacationInsertCon::showEndVacation() {
  if (const std::optional<QString> end = endDate(from.text(), days.text())) to.setText(*end);
  update();
}

void VacationInsertCon::followTypedDates() {
  to.setText(endDate(from.text(), days.text()).value_or(QString()));
  update();
}

QCoro::Task<QVariantList> VacationInsertCon::getLeaderList(QString filter) {
  return fetchLeaders(QPointer<VacationInsertCon>(this), std::move(filter));
}

namespace {
// Every leader of a "success" reply, in its order; none for any other. Read on a worker: the filter
// narrows them afterwards.
QVariantList leadersOf(const QJsonObject& reply) {
  // Works on the reply alone, since a worker must not touch the controller. A "data" that is
  // missing or not an array reads as an empty array and so gives an empty list.
  QVariantList leaders;
  if (!crud_detail::isSuccess(reply)) return leaders;
  for (const QJsonValue& row : reply.value(QStringLiteral("data")).toArray()) {
    const QJsonObject leader = row.toObject();
    QVariantMap entry;
    entry.insert(QStringLiteral("id"), textForm(leader.value(QStringLiteral("users_id"))));
    entry.insert(QStringLiteral("name"), textForm(leader.value(QStringLiteral("users_name"))));
    entry.insert(QStringLiteral("zone"), textForm(leader.value(QStringLiteral("users_zone"))));
    entry.insert(QStringLiteral("position"), textForm(leader.value(QStringLiteral("users_position"))));
    leaders.append(entry);
  }
  return leaders;
}
}  // namespace

// `self` is read only before the wait: the host and the company are taken from it first, and
// afterwards the coroutine needs just its own filter and the reply. An empty filter keeps every
// leader, since any name contains it.
QCoro::Task<QVariantList> VacationInsertCon::fetchLeaders(QPointer<VacationInsertCon> self, QString filter) {
  if (!self) co_return QVariantList();
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = vacation_requests::leaders(self->userCompany);
  const std::optional<QVariantList> reply =
      co_await CrudUpdate(AppHost::alive(host)).postData(request, &leadersOf);
  QVariantList leaders;
  if (!reply) co_return leaders;
  for (const QVariant& entry : *reply)
    if (entry.toMap().value(QStringLiteral("name")).toString().contains(filter)) leaders.append(entry);
  co_return leaders;
}

QCoro::Task<> VacationInsertCon::addVacation() { return add(QPointer<VacationInsertCon>(this)); }

QCoro::Task<> VacationInsertCon::add(QPointer<VacationInsertCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("You have forgotten some requirements."), DialogKind::warning);
    co_return;
  }
  // The dates as sent: the start in the picker's form, the end computed from it and the days now,
  // never one left empty or from an earlier start.
  const std::optional<QDate> first = startDate(self->from.text());
  const std::optional<QString> end = endDate(self->from.text(), self->days.text());
  if (!first || !end) {
    dialogWithoutBtn(*host, QStringLiteral("Attention !!"),
                     QStringLiteral("You have forgotten some requirements."), DialogKind::warning);
    co_return;
  }
  // QDate::toString with a pattern uses the C locale: ASCII digits whatever the user's locale.
  self->from.setText(first->toString(QStringLiteral("yyyy-M-d")));
  self->to.setText(*end);
  // The form can close while the time is fetched; the check that follows then ends the task before
  // anything is posted.
  const QString now = co_await timeNow(AppHost::alive(host));
  if (!self) co_return;
  const vacation_requests::NewVacation vacation{
      self->days.text(), self->reason.text(), self->from.text(), self->to.text(),
      self->userID,      self->userName,      self->userZone,    now};
  const ApiRequest request = vacation_requests::insert(vacation);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  // Not stored: the form stays as the user filled it.
  if (!reply || !crud_detail::isSuccess(*reply) || !self) co_return;
  // The ids and the text are copied while the form still exists: closing the page may destroy the
  // controller, so nothing after closeOwnPage() reads `self`.
  const QStringList leaders = self->leaders;
  const QString content =
      self->userName + QStringLiteral(" has requested a new vacation for ") + self->days.text() +
      QStringLiteral(" day. Please review this request and approve/deny it in the vacation section.");
  closeOwnPage(*host, self.data(), QStringLiteral("done"));
  // The request is stored whatever happens next: every leader is told, a failure does not keep the
  // ones after it from hearing of it.
  bool everyoneTold = true;
  // The sends run one after another, and the try sits inside the loop so that an exception ends
  // one send and not the loop.
  for (const QString& leader : leaders) {
    try {
      SendNotificationService service(AppHost::alive(host));
      co_await service._sendNotification(
          QStringLiteral("Vacation Request"), QStringLiteral("New vacation has been requested"), content,
          QStringLiteral("user"), leader, QStringLiteral("none"), QStringLiteral("none"));
    } catch (const std::exception& error) {
      everyoneTold = false;
      qCInfo(lcVacationInsert) << "a leader was not told of a vacation request:" << error.what();
    }
  }
  // With no leader chosen the flag is still true and the success is shown. After a failed send
  // this code leaves only the log line, though the request is stored.
  if (everyoneTold && host)
    dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("A new vacation has been added"),
                     DialogKind::success);
}
