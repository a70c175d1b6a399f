/*
 * Shows the vacation requests in a grid and carries the decisions on them to a VacationViewcon.
 * The page is put together in steps: the frame with a loading state at once, then the grid, then
 * columns, button and the link to the controller's updates. From there each update goes through
 * rebuild, which passes on the status and, on success, the rows. A tap or key on a row leads
 * through eventFilter and openRowMenu to approve, or to the reason dialog and refuse.
 */
#include "view/vacation/vacation_view.h"

#include "app_host.h"
#include "control/vacation/vacation_viewcon.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/dialog_frame.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/row_popup_menu.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/state/page_parts.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QWidget* VacationView::build(AppHost& host, platform::PageContext& context) {
  return new VacationView(host, context);
}

VacationView::VacationView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("vacationView"));
  m_controller = pageController<VacationViewcon>(host, context);
  AppHost* hostPtr = &host;
  // The handler captures the host and not the page, so it does not depend on this widget's
  // lifetime.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  // The frame first, the parts into it: a part built apart and moved under the page takes the
  // page's style again, with all its children.
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 8, 0, 0);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Vacation"), false), .body = body, .scroll = false}, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  m_handling = new HandlingWidget(StatusRequest::loading, nullptr, body);
  column->addWidget(m_handling, 1);

  // The grid, with its two tables and their headers, then its columns, the rows and the floating
  // button, on the turns after, one a turn: the whole page in the tap's turn took 17-31 ms.
  QPointer<AppHost> guard(&host);
  // The order matters: finishBuild uses m_grid without a check, so buildGrid must have run. Until
  // then m_grid is null, which rebuild and eventFilter test for.
  platform::buildPartsLater(this, {[this] { buildGrid(); },
                                   [this, guard, scaffold] {
                                     if (guard) finishBuild(*guard, scaffold);
                                   }});
}

void VacationView::buildGrid() {
  m_grid = new platform::DataGrid(m_handling);
  // Two filters for two kinds of input: in a Qt item view mouse events arrive at the viewport, key
  // events at the view itself.
  m_grid->view()->viewport()->installEventFilter(this);
  m_grid->view()->installEventFilter(this);
  QPointer<VacationView> self(this);
  // A filter sees the mouse release before the table does, so m_lastTap already holds the position
  // of this tap when the release leads to the signal.
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(platform::itemAs<VacationModel>(record), self->m_lastTap);
  });
  m_handling->setChild(m_grid);
}

void VacationView::finishBuild(AppHost& host, PageScaffold* scaffold) {
  m_grid->setColumns(VacationDataTable::buildRow());
  m_grid->setSummaryRows({VacationDataTable::summaryRow()});
  m_grid->setSummaryRowsSpanning(true);
  QPointer<VacationViewcon> controller = m_controller;
  QPushButton* add = CustomFloatingButton(
      host,
      [controller] {
        if (controller) platform::spawn("opening the vacation form", controller->addVacation());
      },
      {}, QStringLiteral("Add new vacation"), AppIcons::kAdd);
  add->setObjectName(QStringLiteral("addNewVacation"));
  scaffold->setFloatingButton(add);
  // Connected only now that the grid is complete. Updates sent during the earlier turns are not
  // lost, because the rebuild below reads the controller's current state.
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &VacationView::rebuild);
  rebuild();
}

void VacationView::rebuild() {
  if (!m_controller || !m_grid) return;
  m_handling->setStatus(m_controller->statusRequest);
  // With another status the grid keeps its former rows; they are replaced only by a successful
  // result.
  if (m_controller->statusRequest != StatusRequest::success) return;
  // An open menu refers to a request from the rows before this update, so it closes before they
  // may change.
  if (m_menu) m_menu->close();
  // A reload or a decision that left the same rows hands over the very rows shown.
  if (&m_grid->model()->records() != &m_controller->gridRows.records())
    m_grid->setRows(m_controller->gridRows);
}

void VacationView::openRowMenu(const VacationModel& vacation, QPoint globalPos) {
  // The rule on who may decide is asked here, the one way to the menu, so it holds for taps and
  // for the keyboard alike.
  if (!m_controller || !m_controller->decides()) return;
  if (m_menu) m_menu->close();
  const QList<PopupMenuItem> items{
      {QStringLiteral("approve"), QStringLiteral("Approve"), AppIcons::kCheckCircle, false,
       QColor::fromRgba(0xFF4CAF50)},
      {QStringLiteral("refuse"), QStringLiteral("Refuse"), AppIcons::kCancel, true}};
  QPointer<VacationView> self(this);
  // The request is captured by value: the menu and the dialog after it can stay open while the
  // grid's rows are replaced, and the decision must still concern the request that was tapped.
  m_menu = new RowPopupMenu(this, items, [self, vacation](const QString& action) {
    if (!self || !self->m_controller) return;
    if (action == QLatin1String("approve"))
      platform::spawn("approving a vacation", self->m_controller->approve(vacation));
    else
      self->showRefuseDialog(vacation);
  });
  m_menu->popup(globalPos);
}

void VacationView::showRefuseDialog(const VacationModel& vacation) {
  platform::Router* router = m_host.router();
  if (!router) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("refuseReasonDialog"));
  QLabel* title = dialogLabel(QStringLiteral("Refuse Reason"), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  auto* field = new QPlainTextEdit;
  field->setObjectName(QStringLiteral("refuseReasonField"));
  field->setPlaceholderText(QStringLiteral("Enter the reason for refusal"));
  field->setTabChangesFocus(true);
  // Room for three lines of text plus 16 pixels for frame and margins: a line spacing of 17 gives
  // 67.
  field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 16);
  frame->body()->addWidget(field);

  auto* buttons = new QHBoxLayout;
  QPointer<VacationViewcon> controller = m_controller;
  // The buttons are built before showDialog returns the handle, so they share this still empty
  // one, which is filled in at the end. A copy taken now would name no dialog.
  auto handle = std::make_shared<platform::DialogHandle>();
  QPointer<platform::Router> guardedRouter(router);
  QPushButton* submit = CustomActionButton(
      [controller, field, vacation, handle, guardedRouter] {
        // Read before the field is cleared on the next line. The dialog closes only if refuse
        // returns true; the router is checked after that call, just before its use.
        const QString reason = field->toPlainText();
        field->clear();
        if (controller && controller->refuse(vacation, reason) && guardedRouter)
          guardedRouter->closeDialog(*handle);
      },
      QStringLiteral("Submit"), AppColors::accent());
  submit->setObjectName(QStringLiteral("refuseReasonSubmit"));
  submit->setDefault(true);  // Enter sends the reason, though "Cancel" ends the row
  QPushButton* cancel = CustomActionButton(
      [field, handle, guardedRouter] {
        field->clear();
        if (guardedRouter) guardedRouter->closeDialog(*handle);
      },
      QStringLiteral("Cancel"), AppColors::destructiveRed());
  cancel->setObjectName(QStringLiteral("refuseReasonCancel"));
  buttons->addWidget(submit);
  buttons->addWidget(cancel);
  frame->body()->addLayout(buttons);
  *handle = router->showDialog(frame, {false, QStringLiteral("Refuse Reason")});
  field->setFocus();
}

bool VacationView::eventFilter(QObject* watched, QEvent* event) {
  // Where the last tap on the rows was, for the menu it opens.
  if (event->type() == QEvent::MouseButtonRelease) {
    m_lastTap = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  } else if (m_grid && watched == m_grid->view() && event->type() == QEvent::KeyPress) {
    // From the keyboard, the selected row's menu opens under that row.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu;
    const QModelIndex current = m_grid->view()->currentIndex();
    // Without a current row the key is not taken and goes on to the table.
    if (opens && current.isValid()) {
      openRowMenu(platform::itemAs<VacationModel>(m_grid->recordAt(current.row())),
                  m_grid->keyboardMenuPosition());
      // Consumes the key, so the table does not act on it as well.
      return true;
    }
  }
  // A mouse release is only noted and then passed on, as the table still needs it to recognise the
  // tap.
  return QWidget::eventFilter(watched, event);
}
