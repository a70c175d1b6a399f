#pragma once

#include "platform/widgets/month_calendar.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>

// The calendar's entries over the plan maps: one per map that has a plan_date and a plan_name (not
// null), in the list's order: an hour from plan_date (local time unless the text names a zone; a
// date alone is midnight), the planner's name as subject, the region (plan_note) as notes, in the
// accent colour. A plan_date that reads as no date is left out: the calendar could not place it.
class PlanDataSource {
 public:
  explicit PlanDataSource(const QList<QVariantMap>& plans);
  // The same from the reply's rows as they are; the names and regions that repeat from plan to plan
  // share one copy.
  explicit PlanDataSource(const QList<QJsonObject>& plans);
  QList<platform::CalendarEntry> appointments;

  // The entry of one plan map, as the maps' constructor makes it; nothing for a plan it leaves out.
  static std::optional<platform::CalendarEntry> entryOf(const QVariantMap& plan);
  static std::optional<QDateTime> planStart(const QString& planDate);
};
