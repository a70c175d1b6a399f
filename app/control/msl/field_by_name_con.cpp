/*
 * Lists the authors of field reports and leads on to a new report or to the reports of one author.
 * fetchData fills the rows, both at the start and on a reload.
 */
#include "control/msl/field_by_name_con.h"

#include "control/msl/msl_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

FieldByNameCon::FieldByNameCon(AppHost& host, QObject* parent) : MslListCon(host, parent) {}

void FieldByNameCon::onInit() {
  platform::spawn("loading the field report authors", fetchData());
  MslListCon::onInit();
}

QCoro::Task<> FieldByNameCon::fetchData() {
  return loadList<FieldModel>(msl_requests::fieldByName(), &FieldModel::fromJson);
}

QCoro::Task<> FieldByNameCon::addReport() { return openForm(QStringLiteral("/FieldReportFormView")); }

void FieldByNameCon::openAuthor(const FieldModel& author) {
  platform::Router* router = host().router();
  // Without a router there is nowhere to go, so the tap does nothing.
  if (!router) return;
  // The id travels as text under "userID", the key FieldDetailsCon's constructor reads.
  const QVariantMap arguments{{QStringLiteral("userID"), QString::number(author.byId)},
                              {QStringLiteral("name"), author.by}};
  platform::spawn("opening an author's field reports",
                  router->toNamed(QStringLiteral("/FieldDetailsView"), arguments));
}
