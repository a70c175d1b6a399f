/*
 * Draws a list of regions that follows a controller's filtered data, in two looks over one base.
 * The base constructor lays out the search field, an empty section and the add button and
 * subscribes to the controller; each derived constructor then calls rebuild() for the first fill.
 * rebuild() reads the filtered rows and the status and hands them to the section, whose builder
 * calls the derived buildRegions(). A tap comes back through openRegion(), which opens "/table"
 * with the region's name.
 */
#include "view/survey/survey_region_view.h"

#include "app_host.h"
#include "control/survey/survey_region_admin_con.h"
#include "control/survey/survey_region_con.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "view/page_controller.h"
#include "view/survey/region_tile.h"
#include "view/survey/survey_page_parts.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"
#include "platform/widgets/section.h"

#include <QVBoxLayout>

RegionListPage::RegionListPage(AppHost& host, RegionListCon* controller, QWidget* appBar, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  m_regions = new platform::Section;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(8);
  // Without a controller there is no search field here and no subscription below, and rebuild()
  // returns at once.
  if (controller) column->addWidget(regionSearchField(controller));
  column->addWidget(m_regions, 1);
  auto* scaffold = new PageScaffold(
      {.appBar = appBar, .body = body, .floatingButton = addDoctorButton(host), .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // The first rebuild() is left to the derived constructors: a virtual call from here would not
  // reach their buildRegions().
  if (controller) connect(controller, &platform::Controller::updated, this, &RegionListPage::rebuild);
}

void RegionListPage::rebuild() {
  if (!m_controller) return;
  const platform::StepTrace step("survey regions: show the regions");
  QStringList regions;
  for (const QJsonObject& row : std::as_const(m_controller->filteredData))
    regions << RegionListCon::regionOf(row);
  const StatusRequest status = m_controller->statusRequest;
  // The builder works on the copies taken above, so status and regions belong together even if the
  // controller changes before it runs.
  m_regions->rebuild(QVariantList{int(status), regions}, [this, status, regions](QWidget*) -> QWidget* {
    return new HandlingWidget(status, buildRegions(regions));
  });
}

void RegionListPage::openRegion(const QString& region) {
  platform::Router* router = m_host.router();
  if (!router) return;
  QVariantMap arguments{{QStringLiteral("survey_region"), region}};
  platform::spawn("opening the doctors of a region", router->toNamed(QStringLiteral("/table"), arguments));
}

QWidget* SurveyRegionView::build(AppHost& host, platform::PageContext& context) {
  return new SurveyRegionView(host, context);
}

// The title is the "survey_zone" argument the page was opened with; without such an argument the
// conversions give an empty text.
SurveyRegionView::SurveyRegionView(AppHost& host, platform::PageContext& context)
    : RegionListPage(
          host, pageController<SurveyRegionCon>(host, context),
          new MyAppBar(host, context.arguments.toMap().value(QStringLiteral("survey_zone")).toString(), true),
          context.pageParent) {
  setObjectName(QStringLiteral("surveyRegionView"));
  rebuild();
}

QWidget* SurveyRegionView::buildRegions(const QStringList& regions) {
  QPointer<SurveyRegionView> self(this);
  return surveyDesignList(
      regions,
      [self, regions](int row) {
        // The row number is looked up in the list these rows were made from, so it still means the
        // same region after the filter has changed. value() gives an empty text for a row outside
        // the list.
        if (self) self->openRegion(regions.value(row));
      },
      QStringLiteral("regionList"));
}

QWidget* SurveyRegionAdminView::build(AppHost& host, platform::PageContext& context) {
  return new SurveyRegionAdminView(host, context);
}

SurveyRegionAdminView::SurveyRegionAdminView(AppHost& host, platform::PageContext& context)
    : RegionListPage(host, pageController<SurveyRegionAdminCon>(host, context),
                     new MyAppBar(host, QStringLiteral("Survey By Region"), false), context.pageParent) {
  setObjectName(QStringLiteral("surveyRegionAdminView"));
  // The back handler runs after this constructor has returned, so it keeps the host's address; the
  // host must outlive the page.
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });
  rebuild();
}

QWidget* SurveyRegionAdminView::buildRegions(const QStringList& regions) {
  auto* tiles = new RegionTileList;
  tiles->setContentsMargins(5, 0, 5, 0);
  tiles->setRegions(regions);
  QPointer<SurveyRegionAdminView> self(this);
  connect(tiles, &RegionTileList::regionTapped, this, [self, regions](int row) {
    if (self) self->openRegion(regions.value(row));
  });
  return tiles;
}
