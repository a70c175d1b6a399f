/*
 * Titles the inherited zone list "Database" and gives it "/DatabaseByNameView" as its route;
 * ZoneWidget supplies the rest of the page.
 */
#include "view/report/database_by_zone_view.h"

#include "platform/state/page_context.h"

DatabaseByZoneView::DatabaseByZoneView(AppHost& host, platform::PageContext& context)
    : ZoneWidget(host, context, QStringLiteral("/DatabaseByNameView"), QStringLiteral("Database")) {}

QWidget* DatabaseByZoneView::build(AppHost& host, platform::PageContext& context) {
  return new DatabaseByZoneView(host, context);
}
