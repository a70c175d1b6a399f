/*
 * Shows the controller's activities in a grid with one line of totals, and opens an edit or delete
 * menu for a row. The constructor puts up a frame in the loading state; finishBuild later adds the
 * columns, totals, rows and floating button. From then on the controller's `updated` signal runs
 * refresh, which passes rows and request status to the widgets. Taps and menu keys both end in
 * openRowMenu, whose actions go back to the controller. The controller can be null or go away
 * first, so it is held in a QPointer and tested before use.
 */
#include "view/msl/activity_details_view.h"

#include "app_host.h"
#include "control/msl/activity_details_con.h"
#include "control/msl/msl_visibility.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/centered_text_cell.h"
#include "model/design/icon_button.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "view/msl/msl_row_menu.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QCursor>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The grid's columns under their cell names; the hidden ones (the ids and the flags the totals
// count) stay in the records and take no room on screen.
struct ActivityColumn {
  const char* cell;
  const char* header;
  bool shown;
  // A plain function pointer, so the lambdas in the table can capture nothing.
  QVariant (*value)(const ActivityModel& activity);
};

// The order of the shown entries is the order on screen. The ids are turned into text here, while
// the two helper values go in as they are.
const ActivityColumn kColumns[] = {
    {"id", "Activity ID", false, [](const ActivityModel& a) { return QVariant(QString::number(a.id)); }},
    {"date", "Date", true, [](const ActivityModel& a) { return QVariant(a.date); }},
    {"type", "Type of Activity", true, [](const ActivityModel& a) { return QVariant(a.type); }},
    {"name", "Name of Activity", true, [](const ActivityModel& a) { return QVariant(a.name); }},
    {"gove", "Governorate", true, [](const ActivityModel& a) { return QVariant(a.governorate); }},
    {"location", "Location", true, [](const ActivityModel& a) { return QVariant(a.location); }},
    {"rtdHelper", "rtdHelper", false, [](const ActivityModel& a) { return QVariant(a.rtdHelper); }},
    {"eventHelper", "eventHelper", false, [](const ActivityModel& a) { return QVariant(a.eventHelper); }},
    {"by", "Added By", true, [](const ActivityModel& a) { return QVariant(a.author); }},
    {"byID", "ID", false, [](const ActivityModel& a) { return QVariant(QString::number(a.authorId)); }},
};

// Leaving out the hidden entries shifts the indexes: "Date", entry 1 of kColumns, becomes grid
// column 0, and "Added By", entry 8, becomes column 5. Code that works with grid columns must
// count the shown ones.
QList<platform::GridColumn> gridColumns() {
  QList<platform::GridColumn> columns;
  for (const ActivityColumn& column : kColumns) {
    if (!column.shown) continue;
    const auto value = column.value;
    columns.append(platform::GridColumn{
        QString::fromLatin1(column.header),
        platform::reading<ActivityModel>([value](const ActivityModel& a) { return value(a); }), false,
        centeredTextCell()});
  }
  return columns;
}

}  // namespace

QWidget* ActivityDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new ActivityDetailsView(host, context);
}

// The first number is the length of the list, the other two are sums of the helper fields. Three
// activities with rtdHelper 1, 0, 1 and eventHelper 0, 1, 0 give 3, 2 and 1; an empty list gives
// zeros. Each item must carry an ActivityModel, as the loop reads it without a test.
QString ActivityDetailsView::summaryText(const QVariantList& activities) {
  qint64 rtd = 0;
  qint64 event = 0;
  for (const QVariant& item : activities) {
    const ActivityModel& activity = platform::itemAs<ActivityModel>(item);
    rtd += activity.rtdHelper;
    event += activity.eventHelper;
  }
  return QStringLiteral("Total Activity: %1, RTD: %2,  Event: %3").arg(activities.size()).arg(rtd).arg(event);
}

ActivityDetailsView::ActivityDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("activityDetailsView"));
  m_controller = pageController<ActivityDetailsCon>(host, context);

  // The frame first, with the grid inside it; the grid's columns, totals and rows and the floating
  // button two turns later: the whole page in the tap's turn took 8-16 ms.
  m_grid = new platform::DataGrid;
  m_grid->setObjectName(QStringLiteral("activityGrid"));
  m_state = new HandlingWidget(StatusRequest::loading, m_grid);
  m_state->setObjectName(QStringLiteral("activityState"));
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Activity Details"), true),
                                     .body = m_state,
                                     .scroll = false},
                                    this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // Keyboard users open the menu of the current row with Enter, Space or the menu key.
  m_grid->view()->installEventFilter(this);
  const QPointer<ActivityDetailsView> self(this);
  // The row number is ignored: the record itself names the activity, so sorting the grid cannot
  // make the menu act on another one.
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(record, QCursor::pos());
  });
  const QPointer<AppHost> guard(&host);
  // This runs after the constructor has returned, so the host, which came in as a plain reference,
  // is tested again. The scaffold is a child of this view and lives as long as it does.
  platform::buildPartsLater(this, {[this, guard, scaffold] {
                              if (guard) finishBuild(*guard, scaffold);
                            }});
}

// The columns are set before refresh brings the first rows. The signal is connected before that
// refresh, which also picks up what the controller loaded while nobody was listening.
void ActivityDetailsView::finishBuild(AppHost& host, PageScaffold* scaffold) {
  m_grid->setColumns(gridColumns());
  m_grid->setSummaryRowsSpanning(true);
  // Only column 0 returns text; the others return an invalid QVariant. The totals are counted from
  // the list the grid passes in, not from the controller's rows.
  m_grid->setSummaryRows({[](int column, const QVariantList& shown) -> QVariant {
    return column == 0 ? QVariant(summaryText(shown)) : QVariant();
  }});
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &ActivityDetailsView::refresh);
  refresh();
  // Anything added below this line is built only for users who pass this test.
  if (!mslVisibility(host)) return;
  const QPointer<ActivityDetailsCon> controller(m_controller);
  QPushButton* add = CustomFloatingButton(
      host,
      [controller] {
        if (controller) platform::spawn("adding an activity", controller->addActivity());
      },
      QString(), QStringLiteral("New Activity"), AppIcons::kAdd);
  add->setObjectName(QStringLiteral("addActivity"));
  scaffold->setFloatingButton(add);
}

// The rows go in before the status, so the grid is already filled when the state widget turns to
// it. Without a controller the page stays in its loading state.
void ActivityDetailsView::refresh() {
  if (!m_controller) return;
  // A new list replaces the grid's records; a reload that brought the same records hands over the
  // very rows shown, which keep their order and selection.
  if (&m_grid->model()->records() != &m_controller->rows()) m_grid->setRows(m_controller->gridRows());
  m_state->setStatus(m_controller->statusRequest());
}

// Returning true keeps the key from the table, even when openRowMenu then refuses the record. The
// filter has to sit on the inner view, which is the object compared here.
bool ActivityDetailsView::eventFilter(QObject* watched, QEvent* event) {
  QPoint at;
  if (watched == m_grid->view() && isRowMenuKey(m_grid, event, &at)) {
    openRowMenu(m_grid->selectedRecord(), at);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The type test comes first, because itemAs may only read a record that carries an activity. The
// activity is then copied: the menu's actions run later, when a refresh may already have replaced
// the grid's rows.
QMenu* ActivityDetailsView::openRowMenu(const QVariant& record, const QPoint& at) {
  if (!platform::carries<ActivityModel>(record) || !m_controller) return nullptr;
  const ActivityModel chosen = platform::itemAs<ActivityModel>(record);
  if (!m_controller->canEdit(chosen)) return nullptr;
  const QPointer<ActivityDetailsCon> controller(m_controller);
  return mslRowMenu(
      this, QStringLiteral("activity"),
      [controller, chosen] {
        if (controller) platform::spawn("editing an activity", controller->editActivity(chosen));
      },
      [controller, chosen] {
        if (controller) controller->confirmDelete(chosen);
      },
      at);
}
