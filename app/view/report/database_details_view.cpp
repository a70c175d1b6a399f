#include "view/report/database_details_view.h"

#include "app_host.h"
#include "control/myservice/session.h"
#include "control/report/mrdailyreportbydatecon.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/customdropmenu.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/row_popup_menu.h"
#include "model/function/handlingwidget.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Glyphs of the row menu.
constexpr char16_t kEditDocument = 0xE745;  // edit_note
constexpr char16_t kBarChart = 0xE26B;      // bar_chart
constexpr char16_t kPersonRemove = 0xEF66;  // person_remove

QCoro::Task<QVariantList> noMonths() { co_return QVariantList(); }

QString monthOf(const QVariant& choice) { return choice.toMap().value(QStringLiteral("date")).toString(); }

QVariant monthChoice(const QString& month) {
  QVariantMap choice;
  choice.insert(QStringLiteral("date"), month);
  return choice;
}

PopupMenuItem menuItem(const QString& action) {
  if (action == QLatin1String("Edit")) return {action, action, kEditDocument, false};
  if (action == QLatin1String("Delete")) return {action, action, kPersonRemove, true};
  return {action, action, kBarChart, false};
}
}  // namespace

QWidget* DatabaseDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new DatabaseDetailsView(host, context);
}

DatabaseDetailsView::DatabaseDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("databaseDetailsView"));
  m_controller = pageController<MrDailyreportByDateCon>(host, context);

  // The frame first, the parts into it: a part built apart and moved under the page takes the
  // page's style again, with all its children (a third of the build's time went to that).
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(6);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, m_controller ? m_controller->appBarTitle : QString(), true),
       .body = body,
       .scroll = false},
      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  column->addWidget(buildMonthChoice());
  m_handling = new HandlingWidget(StatusRequest::loading, nullptr, body);
  column->addWidget(m_handling, 1);

  // The grid, with its two tables and their headers, and its first columns are built on the turns
  // after, one a turn: the page's build, the grid's and its columns' took a turn of 19 ms.
  QPointer<AppHost> guard(&host);
  platform::buildPartsLater(this, {[this] { buildGrid(); },
                                   [this, guard, scaffold] {
                                     if (guard) finishBuild(*guard, scaffold);
                                   }});
}

void DatabaseDetailsView::buildGrid() {
  m_grid = new platform::DataGrid(m_handling);
  m_grid->setSummaryRows({DatabaseByDateTable::summaryRow()});
  // The time of entry stays in view while the grid scrolls sideways: it is what the colouring marks.
  m_grid->setFrozenColumns(1);
  for (QTableView* table : {m_grid->view(), m_grid->frozenView()})
    table->viewport()->installEventFilter(this);
  m_grid->view()->installEventFilter(this);
  QPointer<DatabaseDetailsView> self(this);
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(platform::itemAs<ReportGridRow>(record).report, self->m_lastTap);
  });
  m_handling->setChild(m_grid);
}

void DatabaseDetailsView::finishBuild(AppHost& host, PageScaffold* scaffold) {
  if (m_controller) {
    connect(m_controller, &platform::Controller::updated, this, &DatabaseDetailsView::rebuild);
    connect(m_controller, &MrDailyreportByDateCon::lateEntryChanged, this,
            &DatabaseDetailsView::repaintTimestamps);
  }
  rebuild();
  // Only field users add calls from here.
  if (Session(host).rule() == QStringLiteral("0")) {
    QPushButton* add = CustomFloatingButton(host, {}, QStringLiteral("/dailyreportform"),
                                            QStringLiteral("Add new call"), AppIcons::kAdd);
    add->setObjectName(QStringLiteral("addNewCall"));
    scaffold->setFloatingButton(add);
  }
}

QWidget* DatabaseDetailsView::buildMonthChoice() {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 0, 10, 0);
  line->setSpacing(8);
  line->addStretch(1);
  QLabel* label = plainLabel(QStringLiteral("Change Date"), QStringLiteral("changeDateLabel"));
  fontStyleDefaultBold().applyTo(label);
  line->addWidget(label);

  QPointer<MrDailyreportByDateCon> controller = m_controller;
  CustomDropMenuOptions options;
  options.hint = QStringLiteral("Change Date");
  // Asked at each opening: every month the user has reports in.
  options.loadItems = [controller](QString) {
    return controller ? controller->getDateList(QString()) : noMonths();
  };
  options.itemLabel = [](const QVariant& choice) { return monthOf(choice); };
  options.selectedItem = monthChoice(controller ? controller->lastDate : QString());
  options.onChanged = [controller](const QVariant& choice) {
    if (controller) controller->chooseMonth(monthOf(choice));
  };
  options.horizontalPadding = 0;
  options.verticalPadding = 0;
  auto* months = new CustomDropMenu(options);
  months->setObjectName(QStringLiteral("monthMenu"));
  months->setFixedWidth(180);
  line->addWidget(months);
  line->addStretch(1);
  return row;
}

void DatabaseDetailsView::rebuild() {
  if (!m_controller || !m_grid) return;
  m_handling->setStatus(m_controller->statusRequest);
  if (m_controller->tableGeneration == m_shownGeneration) return;
  // A new month: its rows, in the backend's order.
  m_shownGeneration = m_controller->tableGeneration;
  if (m_menu) m_menu->close();
  // Made on a worker: taken in one step, however long the month.
  const DatabaseByDateTable& table = m_controller->table;
  m_grid->setColumns(table.buildRow());
  m_grid->setRows(table.gridRows);
}

RowPopupMenu* DatabaseDetailsView::rowMenu() const { return m_menu; }

void DatabaseDetailsView::repaintTimestamps() {
  if (!m_grid) return;
  for (QTableView* table : {m_grid->view(), m_grid->frozenView()}) table->viewport()->update();
}

void DatabaseDetailsView::openRowMenu(int report, QPoint globalPos) {
  if (!m_controller) return;
  const QStringList actions = m_controller->rowActions(report);
  if (actions.isEmpty()) return;
  if (m_menu) m_menu->close();
  QList<PopupMenuItem> items;
  for (const QString& action : actions) items << menuItem(action);
  QPointer<MrDailyreportByDateCon> controller = m_controller;
  m_menu = new RowPopupMenu(this, items, [controller, report](const QString& action) {
    if (!controller) return;
    if (action == QLatin1String("Edit"))
      platform::spawn("correcting a report", controller->editReport(report));
    else if (action == QLatin1String("Analysis"))
      controller->openAnalysis(report);
    else if (action == QLatin1String("Delete"))
      controller->askDelete(report);
  });
  m_menu->popup(globalPos);
}

bool DatabaseDetailsView::eventFilter(QObject* watched, QEvent* event) {
  // Where the last tap on the rows was, for the menu it opens.
  if (event->type() == QEvent::MouseButtonRelease) {
    m_lastTap = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  } else if (m_grid && watched == m_grid->view() && event->type() == QEvent::KeyPress) {
    // From the keyboard, the selected row's menu opens under that row.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu;
    const QModelIndex current = m_grid->view()->currentIndex();
    if (opens && current.isValid()) {
      openRowMenu(platform::itemAs<ReportGridRow>(m_grid->recordAt(current.row())).report,
                  m_grid->keyboardMenuPosition());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
