/*
 * Shows a grid of plans with a menu on each row, and passes the chosen actions to a controller.
 * Updates from the controller run rebuild(), which sets the status and replaces the rows. A row's
 * menu is opened in two ways that meet in openRowMenu(): a tap reported by the grid, placed where
 * eventFilter() last saw the mouse released, or a key press that eventFilter() handles itself.
 */
#include "view/plan/plan_user_view.h"

#include "control/plan/plan_user_view_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"
#include "view/plan/plan_banner.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QWidget* PlanUserView::build(AppHost& host, platform::PageContext& context) {
  return new PlanUserView(host, context);
}

PlanUserView::PlanUserView(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("planUserView"));
  m_controller = pageController<PlanUserViewCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(8, 8, 8, 0);
  column->setSpacing(8);
  column->addWidget(new PlanBanner);
  m_grid = new platform::DataGrid;
  m_grid->setColumns(PlanDataTable::buildRow(false));
  // Both are watched because Qt sends an item view's mouse events to its viewport, but the key
  // events to the view itself.
  m_grid->view()->viewport()->installEventFilter(this);
  m_grid->view()->installEventFilter(this);
  QPointer<PlanUserView> self(this);
  // The signal carries no position. An event filter runs before the watched widget handles the
  // event, so m_lastTap already holds the release that led to this tap.
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(platform::itemAs<PlanModel>(record), self->m_lastTap);
  });
  m_handling = new HandlingWidget(StatusRequest::loading, m_grid);
  column->addWidget(m_handling, 1);

  QPointer<PlanUserViewCon> controller = m_controller;
  QPushButton* add = CustomFloatingButton(
      host,
      [controller] {
        if (controller) platform::spawn("opening a new weekly plan", controller->addPlan());
      },
      {}, QStringLiteral("Add new plan"), AppIcons::kAdd);
  add->setObjectName(QStringLiteral("addNewPlan"));
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("My Plan"), true),
                                     .body = body,
                                     .floatingButton = add,
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // No load is started here: the page follows the controller, and the call below takes over the
  // status it already has.
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &PlanUserView::rebuild);
  rebuild();
}

void PlanUserView::rebuild() {
  if (!m_controller) return;
  m_handling->setStatus(m_controller->statusRequest);
  if (m_controller->statusRequest != StatusRequest::success) return;
  // An open menu belongs to a row that is about to be replaced.
  if (m_menu) m_menu->close();
  m_grid->setRows(platform::itemsOf(m_controller->planDataTable.plans));
}

void PlanUserView::openRowMenu(const PlanModel& plan, QPoint globalPos) {
  if (!m_controller) return;
  // Keeps at most one row menu open.
  if (m_menu) m_menu->close();
  const QList<PopupMenuItem> items{
      {QStringLiteral("1"), QStringLiteral("Edit"), AppIcons::kEdit, false, AppColors::accent()},
      {QStringLiteral("2"), QStringLiteral("Delete"), AppIcons::kDelete, true}};
  QPointer<PlanUserViewCon> controller = m_controller;
  // The plan is captured by value, so the action applies to the plan that was tapped even if the
  // rows change meanwhile. Each id other than "1" takes the delete branch, so a further menu entry
  // needs a branch of its own.
  m_menu = new RowPopupMenu(this, items, [controller, plan](const QString& action) {
    if (!controller) return;
    if (action == QLatin1String("1"))
      platform::spawn("editing a weekly plan", controller->editPlan(plan));
    else
      controller->askDelete(plan);
  });
  m_menu->popup(globalPos);
}

// Returns true only for a key that opened the menu, which keeps the view from handling that key as
// well. Mouse releases are noted and passed on.
bool PlanUserView::eventFilter(QObject* watched, QEvent* event) {
  // Where the last tap on the rows was, for the menu it opens.
  if (event->type() == QEvent::MouseButtonRelease) {
    m_lastTap = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  } else if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu;
    const QModelIndex current = m_grid->view()->currentIndex();
    // Without a current row the key goes on to the view as usual.
    if (opens && current.isValid()) {
      openRowMenu(platform::itemAs<PlanModel>(m_grid->recordAt(current.row())),
                  m_grid->keyboardMenuPosition());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
