#pragma once

#include "model/name_zone_widget/zone_widget.h"

// "/AnalysisByZoneView": "Analysis By Zone" over the zones that have reports, each opening the zone's users
// for their statistics.
class AnalysisByZoneView : public ZoneWidget {
  Q_OBJECT
 public:
  AnalysisByZoneView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
