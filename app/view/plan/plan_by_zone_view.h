#pragma once

#include "model/name_zone_widget/zone_widget.h"

// "/PlanByZoneView": "Plan" over the zones the backend reports, each opening the zone's weekly
// plans ("/plansuper").
class PlanByZoneView : public ZoneWidget {
  Q_OBJECT
 public:
  PlanByZoneView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
