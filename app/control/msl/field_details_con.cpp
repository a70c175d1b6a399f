/*
 * Shows one author's field reports, one date group at a time, and starts their editing and
 * deleting. The author id comes from the route arguments and stays fixed for the controller's
 * life. Loading takes two steps: the author's date groups are fetched, the first becomes m_date,
 * and getData then asks for the reports of that date and author. The date menu fetches the groups
 * separately and leaves the selection alone.
 */
#include "control/msl/field_details_con.h"

#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"

#include "platform/tasks/spawn.h"

#include <QJsonArray>

namespace {
const QString kNoData = QStringLiteral("No Data");

// The date groups of a reply, in its order; empty unless it succeeded.
// Read on a worker.
QStringList dateTexts(const QJsonObject& reply) {
  QStringList texts;
  if (!crud_detail::isSuccess(reply)) return texts;
  // The backend's order matters, because lastDate takes the first text as the group to open. A
  // missing or non-array "data" gives an empty list.
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray())
    texts.append(textForm(row.toObject().value(QLatin1String("formatted_date"))));
  return texts;
}
}  // namespace

FieldDetailsCon::FieldDetailsCon(AppHost& host, QVariant arguments, QObject* parent)
    : MslListCon(host, parent), m_userId(arguments.toMap().value(QStringLiteral("userID")).toString()) {}

void FieldDetailsCon::onInit() {
  MslListCon::onInit();
  // onInit returns void and cannot await, so the load is spawned to run on its own.
  platform::spawn("loading the field reports", initializeDate());
}

QCoro::Task<> FieldDetailsCon::initializeDate() { return initialize(Self(this)); }

// Static, with a guarded pointer, because the controller may be deleted during a request; self is
// therefore tested again after the await and before m_date is written.
QCoro::Task<> FieldDetailsCon::initialize(Self self) {
  if (!self) co_return;
  QString first;
  try {
    first = co_await self->fetchLastDate();
  } catch (const AppException&) {
    // Unreachable: the request layer has shown "No Internet"; the list keeps waiting.
    co_return;
  }
  if (!self) co_return;
  // getData builds its request from m_date, so the date has to be stored first. If the author has
  // no groups, "No Data" is stored and sent as the date.
  self->m_date = first;
  co_await self->getData();
}

QCoro::Task<QString> FieldDetailsCon::fetchLastDate() { return lastDate(Self(this)); }

QCoro::Task<QString> FieldDetailsCon::lastDate(Self self) {
  if (!self) co_return kNoData;
  const QPointer<AppHost> host(&self->host());
  self->statusRequest.set(StatusRequest::loading);
  self->update();
  const std::optional<QStringList> reply =
      co_await CrudUpdate(AppHost::alive(host))
          .postData(msl_requests::fieldDateGroup(self->m_userId), &dateTexts);
  if (!self) co_return kNoData;
  const QStringList texts = reply.value_or(QStringList());
  // An unsuccessful reply and an author without date groups both count as a failure here.
  self->statusRequest.set(texts.isEmpty() ? StatusRequest::fail : StatusRequest::success);
  self->update();
  co_return texts.isEmpty() ? kNoData : texts.first();
}

QCoro::Task<> FieldDetailsCon::getData() {
  // Date and author are read when this is called, so a later setDate does not alter a request
  // already built.
  return loadList<FieldModel>(msl_requests::fieldDetails(m_date, m_userId), &FieldModel::fromJson);
}

QCoro::Task<QVariantList> FieldDetailsCon::getDateGroup(QString filter) {
  // The author id is copied into the coroutine, which thus needs nothing from the controller while
  // it waits.
  return dateGroups(QPointer<AppHost>(&host()), m_userId, std::move(filter));
}

QCoro::Task<QVariantList> FieldDetailsCon::dateGroups(QPointer<AppHost> host, QString userId,
                                                      QString filter) {
  std::optional<QStringList> reply;
  try {
    reply =
        co_await CrudUpdate(AppHost::alive(host)).postData(msl_requests::fieldDateGroup(userId), &dateTexts);
  } catch (const AppException&) {
    // The request layer has told the user; the menu offers nothing.
  }
  QVariantList groups;
  // The match is by substring: the filter "2026" keeps each date that contains it anywhere, and an
  // empty filter keeps them all.
  for (const QString& date : reply.value_or(QStringList()))
    if (date.contains(filter)) groups.append(QVariantMap{{QStringLiteral("date"), date}});
  co_return groups;
}

void FieldDetailsCon::setDate(const QString& date) {
  // Changes the selection alone; the rows still belong to the previous date until getData has run.
  m_date = date;
  update();
}

bool FieldDetailsCon::canEdit(const FieldModel& report) const {
  // The numeric author id is turned into text because the session's id is compared as text.
  return Session(host()).id() == QString::number(report.byId);
}

QVariantMap FieldDetailsCon::editArguments(const FieldModel& r) {
  // "isEdit" is the one value that is not text.
  return {
      {QStringLiteral("isEdit"), true},     {QStringLiteral("fieldID"), QString::number(r.id)},
      {QStringLiteral("date"), r.date},     {QStringLiteral("medRepName"), r.medRepName},
      {QStringLiteral("drName"), r.drName}, {QStringLiteral("zone"), r.zone},
      {QStringLiteral("region"), r.region}, {QStringLiteral("items"), r.items},
      {QStringLiteral("notes"), r.notes},   {QStringLiteral("evaluation"), QString::number(r.evaluation)},
  };
}

QCoro::Task<> FieldDetailsCon::editReport(const FieldModel& report) {
  return openForm(QStringLiteral("/FieldReportFormView"), editArguments(report));
}

void FieldDetailsCon::confirmDelete(const FieldModel& report) {
  // The id is copied for the callback, since the report is a reference that may not outlive the
  // question.
  const QString id = QString::number(report.id);
  askToDelete(QStringLiteral("Are you sure to delete this ") + report.medRepName + QStringLiteral("?"),
              [this, id] { return deleteActivity(id); });
}

QCoro::Task<> FieldDetailsCon::deleteActivity(QString fieldId) {
  return deleteRecord(msl_requests::fieldDelete(fieldId));
}
