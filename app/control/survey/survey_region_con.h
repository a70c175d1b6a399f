#pragma once

#include "control/survey/region_list_con.h"
#include "control/survey/survey_data.h"

#include <QVariant>

#include <optional>

// "/surveybyregion": the regions of the zone a company-wide user chose, {"survey_zone": text}.
class SurveyRegionCon : public RegionListCon {
  Q_OBJECT
 public:
  SurveyRegionCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  SurveyRegionData surveyRegionData;
  std::optional<QString> surveyZone;  // set by onInit from the route's "survey_zone"

  void onInit() override;
  QCoro::Task<> getData();

 private:
  QVariant m_arguments;
};
