/*
 * Lays out a banner above a plan grid and keeps the grid in step with a controller. The
 * constructor subscribes to the controller's updates, starts the load and calls rebuild() once;
 * from then on every update runs rebuild(), which copies the status and the rows into the widgets.
 */
#include "view/plan/plan_grid_page.h"

#include "control/plan/plan_grid_con.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "view/plan/plan_banner.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QVBoxLayout>

PlanGridPage::PlanGridPage(PlanGridCon* controller, QWidget* appBar, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
  setObjectName(QStringLiteral("planGridPage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(8, 8, 8, 0);
  column->setSpacing(8);
  column->addWidget(new PlanBanner);
  m_grid = new platform::DataGrid;
  m_grid->setColumns(PlanDataTable::buildRow(true));
  m_grid->setFrozenColumns(1);
  m_handling = new HandlingWidget(StatusRequest::loading, m_grid);
  column->addWidget(m_handling, 1);

  auto* scaffold = new PageScaffold({.appBar = appBar, .body = body, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);

  if (m_controller) {
    // Connected before the load starts, so that an update sent while getData() runs is not missed.
    connect(m_controller, &platform::Controller::updated, this, &PlanGridPage::rebuild);
    platform::spawn("loading weekly plans", m_controller->getData());
  }
  rebuild();
}

void PlanGridPage::rebuild() {
  // The QPointer reads as null once the controller is deleted; the widgets then stay as they are.
  if (!m_controller) return;
  const StatusRequest status = m_controller->statusRequest;
  // A load that did not end in a list shows the no-data picture, whatever kept it from the rows.
  m_handling->setStatus(
      status == StatusRequest::loading || status == StatusRequest::success ? status : StatusRequest::fail);
  // In the other states the grid keeps the rows it had.
  if (status == StatusRequest::success) m_grid->setRows(platform::itemsOf(m_controller->planDataTable.plans));
}
