/*
 * Opens the page by taking the zone from the route's arguments, then loads that zone's regions
 * through the loading shared with RegionListCon.
 */
#include "control/survey/survey_region_con.h"

#include "app_host.h"

#include "platform/tasks/spawn.h"

SurveyRegionCon::SurveyRegionCon(AppHost& host, QVariant arguments, QObject* parent)
    : RegionListCon(host, parent),
      surveyRegionData(registeredCrud(host)),
      m_arguments(std::move(arguments)) {}

void SurveyRegionCon::onInit() {
  platform::Controller::onInit();
  const QVariant zone = m_arguments.toMap().value(QStringLiteral("survey_zone"));
  // A missing or null entry leaves surveyZone unset. This has to come before getData is called, as
  // that reads the zone at once.
  if (zone.isValid() && !zone.isNull()) surveyZone = zone.toString();
  platform::spawn("loading the regions of a zone", getData());
}

QCoro::Task<> SurveyRegionCon::getData() {
  // Asked without a zone, the backend has nothing to list: it is sent as "null".
  const QString zone = surveyZone.value_or(QStringLiteral("null"));
  SurveyRegionData* helper = &surveyRegionData;
  return load(QPointer<RegionListCon>(this), [helper, zone] { return helper->getData(zone); });
}
