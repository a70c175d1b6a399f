/*
 * Builds a menu screen out of a fixed table of tiles. The constructor turns each table entry into
 * a tile whose tap asks the host's router for the entry's route, and puts the tiles, an app bar
 * and a floating button into a page scaffold. A new destination needs only a new entry in the
 * table.
 */
#include "view/plan/plan_start_view.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/centered_flow_layout.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/page_actions.h"
#include "model/msl/msl_dashboard_design.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Caption and route are read with fromLatin1(), so they must stay plain ASCII. The icon is a
// single UTF-16 unit.
struct MenuTile {
  const char* caption;
  char16_t icon;
  const char* route;
};

// The tiles are added to the flow in this order.
const MenuTile kTiles[] = {
    {"My Plan", AppIcons::kPerson, "/planuserview"},
    {"Team Plan", AppIcons::kGroups, "/planteamview"},
    {"New Plan", AppIcons::kCalendarToday, "/PlanStartView2"},
};
}  // namespace

QWidget* PlanStartView::build(AppHost& host, platform::PageContext& context) {
  return new PlanStartView(host, context);
}

PlanStartView::PlanStartView(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("planStartView"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });
  auto* tiles = new QWidget;
  tiles->setObjectName(QStringLiteral("planStartTiles"));
  auto* flow = new CenteredFlowLayout(tiles, 16);
  flow->setContentsMargins(8, 24, 8, 24);
  // The tile callbacks run long after this constructor, so they hold the host through a guard and
  // check it, and its router, at the tap.
  const QPointer<AppHost> guarded(&host);
  for (const MenuTile& entry : kTiles) {
    const QString route = QString::fromLatin1(entry.route);
    flow->addWidget(new MSLDesign(entry.icon, QString::fromLatin1(entry.caption), route, [guarded, route] {
      if (guarded && guarded->router())
        platform::spawn("opening a weekly plan screen", guarded->router()->toNamed(route));
    }));
  }
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tiles);
  // Takes up the spare height, so that the tiles stay at the top.
  column->addStretch(1);
  // What the form returns is not wanted here.
  QPushButton* add =
      CustomFloatingButton(host, {}, QStringLiteral("/plan"), QStringLiteral("Add new plan"), AppIcons::kAdd);
  add->setObjectName(QStringLiteral("addNewPlan"));
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Weekly Plan"), false),
                                     .body = body,
                                     .floatingButton = add});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
