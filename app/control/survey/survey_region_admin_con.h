#pragma once

#include "control/survey/region_list_con.h"
#include "control/survey/survey_data.h"

// "/SurveyRegionAdminView": the regions of the user's own zone.
class SurveyRegionAdminCon : public RegionListCon {
  Q_OBJECT
 public:
  explicit SurveyRegionAdminCon(AppHost& host, QObject* parent = nullptr);

  SurveyRegionAdminData surveyRegionAdminData;

  void onInit() override;
  QCoro::Task<> getData();
};
