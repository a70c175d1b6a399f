// The backend side of the daily report form: saving a new or corrected call, the visit sequence,
// the leaders of a help request and the notification that asks one of them to come.
#include "control/report/dailyreport_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/report/report_requests.h"
#include "model/class/json_text.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/noinernet.h"
#include "model/function/own_page.h"
#include "model/function/send_notification_class.h"
#include "model/function/timezone.h"
#include "model/theme/app_colors.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcReportSubmit, "velmora.report.submit")

namespace {
const QString kNone = QStringLiteral("None");
const QString kForgotten = QStringLiteral("You have forgotten some requirements.");

// What the help-request notification needs, copied out of the form: the form may be gone by the
// time the notification is posted.
struct HelpRequest {
  QString userName;
  QString leaderId;
  QString doctor;
  QString zone;
  QString issue;
  QString needs;
};

// Posted after the report was saved and never awaited: its failure changes nothing in the report.
QCoro::Task<> sendHelpRequest(QPointer<AppHost> host, HelpRequest request) {
  if (!host) co_return;
  SendNotificationService service(*host);
  const QString title = QStringLiteral("New Request");
  const QString body = QStringLiteral("Help request By ") + request.userName;
  const QString content = QStringLiteral("Issue descripition on ") + request.doctor +
                          QStringLiteral(" from ") + request.zone + QStringLiteral(" zone:\n") +
                          request.issue;
  const QString type = QStringLiteral("need");
  co_await service.sendForByUserID(title, body, request.leaderId, content, request.needs, type);
}

void forgottenWarning(AppHost& host, const QString& title, const QString& text) {
  dialogWithoutBtn(host, title, text, DialogKind::warning);
}

// "COUNT(*)" as the backend sends it: an integral number, or its digits as text. A value out of
// range (or one whose next count would be) reads as no count, so the sequence stays as it was.
std::optional<qint64> countOf(const QJsonValue& value) {
  std::optional<qint64> count;
  if (value.isDouble()) {
    count = jsonInteger(value);
  } else if (value.isString()) {
    bool ok = false;
    const qint64 digits = value.toString().trimmed().toLongLong(&ok);
    if (ok) count = digits;
  }
  if (count && *count == std::numeric_limits<qint64>::max()) return std::nullopt;
  return count;
}
// Every leader of a "success" reply, in its order; none for any other. Read on a worker: the filter
// narrows them afterwards.
QVariantList leadersOf(const QJsonObject& reply) {
  QVariantList leaders;
  if (!crud_detail::isSuccess(reply)) return leaders;
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray()) {
    const QJsonObject user = row.toObject();
    leaders.append(QVariantMap{{QStringLiteral("id"), textForm(user.value(QLatin1String("users_id")))},
                               {QStringLiteral("name"), textForm(user.value(QLatin1String("users_name")))},
                               {QStringLiteral("zone"), textForm(user.value(QLatin1String("users_zone")))}});
  }
  return leaders;
}
}  // namespace

QCoro::Task<> DailyReporFormtCon::submitReport() { return submit(Self(this)); }

QCoro::Task<> DailyReporFormtCon::submit(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    forgottenWarning(*host, QStringLiteral("Attention !!"), kForgotten);
    co_return;
  }
  if (self->isEdit)
    co_await _updateReport(self);
  else
    co_await _addReport(self);
  if (self) self->update();
}

QCoro::Task<> DailyReporFormtCon::_addReport(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    forgottenWarning(*host, kForgotten, QString());
    self->update();
    co_return;
  }
  const QString timestamp = co_await timeNowForAction(*host);
  if (!self || !host) co_return;

  const bool needsHelp = self->needsRole.text() != kNone;
  report_requests::NewCall call;
  call.drid = self->drid.text();
  call.timestamp = timestamp;
  call.fieldate = self->fieldate.text();
  call.drname = self->drname.text();
  call.drClass = self->drClass.text();
  call.speciality = self->speciality.text();
  call.pharmacy = self->pharmacy.text();
  call.region = self->region.text();
  call.zone = self->zone.text();
  call.sequence = self->sequence.text();
  call.items = self->items.text();
  call.responses = self->responses.text();
  call.visited = self->visited.text();
  call.needs = needsHelp ? self->needsText.text() : kNone;
  call.issueDescription = needsHelp ? self->issueDescription.text() : QString();
  call.note = self->note.text();
  call.usersid = self->userID;
  call.usersname = self->userName;
  const ApiRequest request = report_requests::addReport(call);
  const HelpRequest help{self->userName,
                         self->leaderId,
                         self->drname.text(),
                         self->zone.text(),
                         self->issueDescription.text(),
                         self->needsText.text()};

  CrudUpdate crud(*host);
  const std::optional<QJsonObject> reply = co_await crud.postData(request);
  if (!host) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) {
    forgottenWarning(*host, kForgotten, QString());
    if (self) self->update();
    co_return;
  }

  // Leaving for the home screen releases this form and its controller: nothing of it is used
  // after this point but the copies above. A form left meanwhile moves nothing.
  if (bringOwnPageOnTop(*host, self.data())) {
    platform::Router* router = host->router();
    if (router->currentRoute() != QLatin1String("/home")) router->offNamed(QStringLiteral("/home"));
  }
  if (needsHelp) platform::spawn("the help request", sendHelpRequest(host, help));
  DialogWithBtnOptions options;
  options.btnCancelColor = AppColors::accent();
  dialogWithBtn(
      *host, DialogKind::success, QStringLiteral("The daily report call was successfully added"),
      QStringLiteral("Add more"),
      [host] {
        if (host && host->router()) host->router()->offAllNamed(QStringLiteral("/dailyreportform"));
      },
      QStringLiteral("Go Database"),
      [host] {
        if (host && host->router()) host->router()->offAllNamed(QStringLiteral("/DatabaseDetailsView"));
      },
      options);
  if (self) self->update();
}

QCoro::Task<> DailyReporFormtCon::_updateReport(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    forgottenWarning(*host, QStringLiteral("Attention !!"), kForgotten);
    self->update();
    co_return;
  }
  // Unchanged needs go back as stored; a changed role sends "None" or the role and leader.
  const QString role = self->needsRole.text();
  report_requests::Correction correction;
  correction.fieldDate = self->fieldate.text();
  correction.sequence = self->sequence.text();
  correction.items = self->items.text();
  correction.responses = self->responses.text();
  correction.visited = self->visited.text();
  correction.needs = self->needsUnchanged ? role : (role == kNone ? kNone : self->needsText.text());
  correction.issueDescription = self->issueDescription.text();
  correction.note = self->note.text();
  correction.reportid = self->reportID;
  const ApiRequest request = report_requests::editReport(correction);
  const bool notify = !self->needsUnchanged && role != kNone;
  const HelpRequest help{
      self->userName,        self->leaderId, self->drname.text(), self->drZone, self->issueDescription.text(),
      self->needsText.text()};

  CrudUpdate crud(*host);
  const std::optional<QJsonObject> reply = co_await crud.postData(request);
  if (!host) co_return;
  if (!reply || !crud_detail::isSuccess(*reply)) {
    noInernet(*host);
    if (self) self->update();
    co_return;
  }
  // Closing the form with "done" has the report list below reload its month.
  if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
  if (notify) platform::spawn("the help request", sendHelpRequest(host, help));
  dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The information has been updated"),
                   DialogKind::success);
  if (self) self->update();
}

QCoro::Task<> DailyReporFormtCon::getSequence() { return askSequence(Self(this)); }

QCoro::Task<> DailyReporFormtCon::askSequence(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The answer counts only for the doctor and date it was asked for.
  const QString doctor = self->drid.text();
  const QString month = self->fieldate.text();
  const ApiRequest request = report_requests::visitSequence(doctor, self->userID, month);
  std::optional<QJsonObject> reply;
  try {
    CrudUpdate crud(*host);
    reply = co_await crud.postData(request);
  } catch (const std::exception& error) {
    qCInfo(lcReportSubmit) << "no visit sequence:" << error.what();
    co_return;
  }
  if (!self || !reply || !crud_detail::isSuccess(*reply)) co_return;
  if (self->drid.text() != doctor || self->fieldate.text() != month) co_return;
  const QJsonArray rows = reply->value(QLatin1String("data")).toArray();
  const std::optional<qint64> count = rows.isEmpty()
                                          ? std::optional<qint64>(0)
                                          : countOf(rows.first().toObject().value(QLatin1String("COUNT(*)")));
  if (!count) co_return;
  self->sequence.setText(QString::number(*count + 1) + QStringLiteral(" times"));
  self->update();
}

QCoro::Task<QVariantList> DailyReporFormtCon::getLeaderList(QString filter, QString role) {
  return leaders(Self(this), std::move(filter), std::move(role));
}

QCoro::Task<QVariantList> DailyReporFormtCon::leaders(Self self, QString filter, QString role) {
  QVariantList leaders;
  if (!self) co_return leaders;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = report_requests::leaders(role, self->userCompany);
  CrudUpdate crud(*host);
  const std::optional<QVariantList> reply = co_await crud.postData(request, &leadersOf);
  if (!reply) co_return leaders;
  for (const QVariant& leader : *reply)
    if (leader.toMap().value(QStringLiteral("name")).toString().contains(filter)) leaders.append(leader);
  co_return leaders;
}

void DailyReporFormtCon::updateNeeds(const QString& role) {
  // A leader chosen for the old role is not the one to ask for the new one.
  if (role != needsRole.text()) {
    leaderId.clear();
    needsText.clear();
    leaderSearch.clear();
  }
  needsRole.setText(role);
  needsUnchanged = false;
  update();
}

void DailyReporFormtCon::chooseLeader(const QVariantMap& leader) {
  leaderId = leader.value(QStringLiteral("id")).toString();
  needsText.setText(needsRole.text() + QStringLiteral(", ") +
                    leader.value(QStringLiteral("name")).toString());
}
