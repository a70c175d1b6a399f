#pragma once

#include "model/name_zone_widget/name_widget.h"

// "/AnalysisByName": the users of a zone ({"zone": a zone}, else the own zone under "Data Analysis"), each
// opening that user's visit statistics.
class AnalysisByName : public NameWidget {
  Q_OBJECT
 public:
  AnalysisByName(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
