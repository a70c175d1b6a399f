/*
 * Lays out the hub page from a static table of tiles. The constructor walks the table, leaves out
 * the entries the user may not see and gives the others a handler that asks the router for their
 * route. tiles() later finds them again through the widget tree, so no separate list has to be
 * kept in step.
 */
#include "view/msl/msl_dashboard.h"

#include "app_host.h"
#include "control/msl/msl_visibility.h"
#include "model/design/app_icons.h"
#include "model/design/centered_flow_layout.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/page_actions.h"
#include "model/msl/msl_dashboard_design.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kTileSpacing = 16;

// The constructor reads the texts as Latin-1, so captions and routes must stay within that
// character set.
struct HubTile {
  const char* caption;
  char16_t icon;
  const char* route;
  bool mslOnly;
};

// The order here is the order of the tiles. When mslVisibility() is false the first entry drops
// out and four of the five remain.
const HubTile kHubTiles[] = {
    {"Team Plan", AppIcons::kGroups, "/PlanByZoneView", true},
    {"Field report", AppIcons::kAssignment, "/FieldByNameView", false},
    {"Training", AppIcons::kWork, "/TrainingDataView", false},
    {"Activity", AppIcons::kEventNote, "/ActivityDetailsView", false},
    {"Assessment", AppIcons::kAnalytics, "/AssessmentDetailsView", false},
};
}  // namespace

QWidget* MSLDashboard::build(AppHost& host, platform::PageContext& context) {
  return new MSLDashboard(host, context);
}

MSLDashboard::MSLDashboard(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("mslDashboard"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  m_tiles = new QWidget;
  m_tiles->setObjectName(QStringLiteral("mslTiles"));
  auto* flow = new CenteredFlowLayout(m_tiles, kTileSpacing);
  flow->setContentsMargins(8, 24, 8, 24);
  const bool msl = mslVisibility(host);
  const QPointer<AppHost> guarded(&host);
  for (const HubTile& entry : kHubTiles) {
    if (entry.mslOnly && !msl) continue;
    const QString route = QString::fromLatin1(entry.route);
    // A tile whose screen is not built yet opens nothing: the router finds no page for it.
    flow->addWidget(new MSLDesign(entry.icon, QString::fromLatin1(entry.caption), route, [guarded, route] {
      // Both are tested at the click and not when the tile is built, since the host may have gone
      // by then or have no router.
      if (guarded && guarded->router())
        platform::spawn("opening an MSL screen", guarded->router()->toNamed(route));
    }));
  }

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_tiles);
  // Takes up the spare height, which keeps the tiles at the top of the page.
  column->addStretch(1);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("MSL Dashboard"), false), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QList<MSLDesign*> MSLDashboard::tiles() const {
  // Relies on the tiles being direct children of m_tiles; with a wrapper widget around each of
  // them the list would come back empty.
  return m_tiles->findChildren<MSLDesign*>(QString(), Qt::FindDirectChildrenOnly);
}
