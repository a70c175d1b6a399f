/*
 * Chooses the tiles of the Home tab and their routes from three optional session values alone, so
 * equal values give equal tiles. The role picks between the leader, company-wide and remaining
 * routes, while the job title and the tenant only add tiles. Each list keeps the order of the
 * appends below, so moving a line moves its tile.
 */
#include "control/homepage/home_tiles.h"

#include "model/design/app_icons.h"

namespace {
// Captions are read as Latin-1, so a character outside that set would not come through.
HomeTile tile(const char* caption, char16_t icon, const QString& route, bool replaceAll) {
  return {QString::fromLatin1(caption), icon, route, replaceAll};
}
}  // namespace

HomeTiles homeTiles(const std::optional<QString>& rule, const std::optional<QString>& position,
                    const std::optional<QString>& company) {
  // An optional without a value equals no string: a missing role makes both flags false and takes
  // the last route of each choice below. Role "2" gets "/DatabaseByZoneView", "/survey" and
  // "/AnalysisByZoneView".
  const bool leader = rule == QStringLiteral("1");
  const bool companyWide = rule == QStringLiteral("2");
  const bool msl = position == QStringLiteral("MSL") || position == QStringLiteral("MSL Junior");
  HomeTiles tiles;
  // Depends on the job title, not the role: an MSL user who is also a leader has this tile in both
  // lists, here replacing the pages and in the dashboard opened on top.
  if (msl) tiles.services << tile("MSL Dashboard", AppIcons::kScience, QStringLiteral("/MSLDashboard"), true);
  tiles.services << tile("Database", AppIcons::kStorage,
                         leader        ? QStringLiteral("/DatabaseByNameView")
                         : companyWide ? QStringLiteral("/DatabaseByZoneView")
                                       : QStringLiteral("/DatabaseDetailsView"),
                         false);
  // Only the company-wide role differs here; a leader shares the route of everyone else.
  tiles.services << tile("Survey", AppIcons::kPoll,
                         companyWide ? QStringLiteral("/survey") : QStringLiteral("/SurveyRegionAdminView"),
                         true);
  tiles.services << tile("Plan", AppIcons::kEventNote, QStringLiteral("/PlanStartView2"), true);
  tiles.services << tile("Needs Request", AppIcons::kShoppingCart, QStringLiteral("/NeedsRequsetView"), true);
  tiles.services << tile("Vacation", AppIcons::kBeachAccess, QStringLiteral("/vacationview"), true);
  tiles.services << tile("Feedback", AppIcons::kFeedback, QStringLiteral("/FeedbackStart"), true);

  tiles.dashboard << tile("Analysis", AppIcons::kAnalytics,
                          leader        ? QStringLiteral("/AnalysisByName")
                          : companyWide ? QStringLiteral("/AnalysisByZoneView")
                                        : QStringLiteral("/AnalysisDetailsView"),
                          false);
  // Leaders and company-wide users only: a missing role (stored as "null") shows neither of these.
  if (leader || companyWide)
    tiles.dashboard << tile("MSL Dashboard", AppIcons::kScience, QStringLiteral("/MSLDashboard"), false);
  tiles.dashboard << tile("Gallery", AppIcons::kPhotoLibrary, QStringLiteral("/gallerybycategories"), true);
  tiles.dashboard << tile("ToDo", AppIcons::kChecklist, QStringLiteral("/TaskAndNotesView"), false);
  if (company == QStringLiteral("zorv"))
    tiles.dashboard << tile("Drug Store", AppIcons::kLocalPharmacy, QStringLiteral("/DrugStoreHome"), true);
  tiles.dashboard << tile("Product", AppIcons::kMedication, QStringLiteral("/items"), true);
  tiles.dashboard << tile("Family", AppIcons::kFamilyRestroom, QStringLiteral("/family"), true);
  if (leader || companyWide)
    tiles.dashboard << tile("Users Management", AppIcons::kManageAccounts,
                            leader ? QStringLiteral("/MiniDashbordView") : QStringLiteral("DashbordView"),
                            true);
  return tiles;
}
