/*
 * Lists the regions of the user's own zone by plugging its request helper into the shared load of
 * RegionListCon.
 */
#include "control/survey/survey_region_admin_con.h"

#include "app_host.h"

#include "platform/tasks/spawn.h"

SurveyRegionAdminCon::SurveyRegionAdminCon(AppHost& host, QObject* parent)
    : RegionListCon(host, parent), surveyRegionAdminData(registeredCrud(host), host) {}

void SurveyRegionAdminCon::onInit() {
  platform::Controller::onInit();
  platform::spawn("loading the regions of the own zone", getData());
}

QCoro::Task<> SurveyRegionAdminCon::getData() {
  SurveyRegionAdminData* helper = &surveyRegionAdminData;
  // The raw pointer to a member holds because load calls the function before its first suspension.
  return load(QPointer<RegionListCon>(this), [helper] { return helper->getData(); });
}
