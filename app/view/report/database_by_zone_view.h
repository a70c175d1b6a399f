#pragma once

#include "model/name_zone_widget/zone_widget.h"

// "/DatabaseByZoneView": "Database" over the zones that have reports, each opening the zone's users.
class DatabaseByZoneView : public ZoneWidget {
  Q_OBJECT
 public:
  DatabaseByZoneView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
