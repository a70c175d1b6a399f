#pragma once

#include "model/name_zone_widget/name_widget.h"

// "/DatabaseByNameView": the users of a zone, each opening that user's reports of the month. Opened without
// arguments (a zone leader's own zone) it is titled "Daily Report"; with {"zone": a zone}, with the zone's
// name.
class DatabaseByNameView : public NameWidget {
  Q_OBJECT
 public:
  DatabaseByNameView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
