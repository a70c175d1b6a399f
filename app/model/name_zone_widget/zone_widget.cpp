/*
 * Shows the zones found in the controller's reports and opens a route for the one tapped. The
 * constructor obtains the controller, builds the list inside its status wrapper and scaffold, then
 * subscribes to updates and fills the page once. Each later update runs rebuild, which compares
 * the zones with m_shown and refills the list only when they differ.
 */
#include "model/name_zone_widget/zone_widget.h"

#include "app_host.h"
#include "control/report/analysis_by_zone_con.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QVBoxLayout>

ZoneWidget::ZoneWidget(AppHost& host, platform::PageContext& context, QString route, const QString& title)
    : QWidget(context.pageParent), m_host(host), m_route(std::move(route)) {
  setObjectName(QStringLiteral("zoneWidget"));
  m_controller = pageController<AnalysisByZoneCon>(host, context);
  AppHost* hostPtr = &host;
  // The handler captures the host's address and not this page, so it does not depend on the widget
  // being alive when it runs.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  QPointer<ZoneWidget> self(this);
  m_list = new SurveyDesignList([](const QVariant& zone) { return zone.toString(); },
                                [self](const QVariant& zone) {
                                  // The list holds this callback, so the page is reached through a
                                  // QPointer and a tap is dropped once the page is gone.
                                  if (self) self->open(zone.toString());
                                });
  m_handling = new HandlingWidget(StatusRequest::loading, m_list);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, title, false), .body = m_handling, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &ZoneWidget::rebuild);
  // Shows what the controller may already hold, since an update sent before the connection would
  // not be seen. It needs m_handling and m_list to exist.
  rebuild();
}

AnalysisByZoneCon* ZoneWidget::controller() const { return m_controller; }

void ZoneWidget::rebuild() {
  if (!m_controller) return;
  // Set before the comparison below, so a change of status shows even when the zones stay the
  // same.
  m_handling->setStatus(m_controller->statusRequest);
  // Every row as the backend sent it: a zone that comes twice is listed twice.
  QStringList zones;
  zones.reserve(m_controller->reports.size());
  for (const DailyReportModel& row : std::as_const(m_controller->reports))
    zones << AnalysisByZoneCon::zoneOf(row);
  if (zones == m_shown) return;
  m_shown = zones;
  QVariantList items;
  items.reserve(zones.size());
  for (const QString& zone : std::as_const(zones)) items << zone;
  m_list->setItems(items);
}

void ZoneWidget::open(const QString& zone) {
  platform::Router* router = m_host.router();
  if (!router) return;
  QVariantMap arguments;
  arguments.insert(QStringLiteral("zone"), zone);
  platform::spawn("opening a zone's page", router->toNamed(m_route, arguments));
}
