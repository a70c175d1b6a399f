/*
 * Keeps a zone's region rows twice, in full and as filtered for the screen. A subclass passes load
 * the request to run; a successful reply replaces both lists, and filterData then rebuilds the
 * shown one from the full one without touching it.
 */
#include "control/survey/region_list_con.h"

#include "app_host.h"
#include "control/crud/reply_reading.h"
#include "model/class/json_text.h"

#include "platform/tasks/release_in_background.h"

#include <QJsonArray>

RegionListCon::RegionListCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), searchController(this), m_host(host) {}

// A long list of rows is freed on a worker when the page goes.
RegionListCon::~RegionListCon() { platform::releaseInBackground(std::move(data), std::move(filteredData)); }

QString RegionListCon::regionOf(const QJsonObject& row) {
  return textForm(row.value(QLatin1String("survey_region")));
}

void RegionListCon::filterData(const QString& text) {
  filteredData.clear();
  if (text.isEmpty()) {
    filteredData = data;
  } else {
    const QString wanted = text.toLower();
    // Matches keep the order of data. With the text "AS", wanted is "as", so a region "Nasr" is
    // kept and "Giza" is dropped.
    for (const QJsonObject& row : std::as_const(data))
      if (regionOf(row).toLower().contains(wanted)) filteredData.append(row);
  }
  update();
}

QCoro::Task<> RegionListCon::load(QPointer<RegionListCon> self, Fetch fetch) {
  if (!self) co_return;
  self->statusRequest = StatusRequest::loading;
  self->update();
  QCoro::Task<RequestResult<crud_detail::ObjectRows>> request = fetch();
  RequestResult<crud_detail::ObjectRows> result = co_await std::move(request);
  if (!self) co_return;
  if (result.isFailure()) {
    self->statusRequest = result.failure();
    self->update();
    co_return;
  }
  self->statusRequest = StatusRequest::success;
  if (result.value().success) {
    self->data = std::move(result.value().rows);
    self->filteredData = self->data;
  } else {
    // Overrides the success set above before update() runs, so listeners see the final state
    // alone; both lists keep their earlier rows.
    self->statusRequest = StatusRequest::fail;
  }
  self->update();
}
