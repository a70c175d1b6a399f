/*
 * Shows the assessments of one quartile in a grid, under a menu that switches the quartile. The
 * constructor lays out the frame, an empty section for the menu and an empty grid; finishBuild
 * then sets the columns, connects the controller and runs the first refresh. Picking a quartile
 * stores it in the controller and starts a load there. Whenever the controller emits `updated`,
 * refresh passes rows, quartile and request status to the widgets. Row taps and menu keys meet in
 * openRowMenu.
 */
#include "view/msl/assessment_details_view.h"

#include "app_host.h"
#include "control/msl/assessment_details_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/centered_text_cell.h"
#include "model/design/customdropmenu.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "view/msl/msl_group_choice.h"
#include "view/msl/msl_row_menu.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"

#include <QCursor>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using Assessment = QuartileDetailsModel;

// The grid's columns under their cell names; the ids stay in the records and take no room.
struct AssessmentColumn {
  const char* cell;
  const char* header;
  bool shown;
  // A plain function pointer, so the lambdas in the table can capture nothing.
  QVariant (*value)(const Assessment& a);
};

// The six score columns stand in the same order as the score fields of the assessment form. "Total
// Score" is read from the record, not added up here, so it shows whatever total the record holds.
const AssessmentColumn kColumns[] = {
    {"assessmentID", "assessmentID", false,
     [](const Assessment& a) { return QVariant(QString::number(a.id)); }},
    {"name", "Name", true, [](const Assessment& a) { return QVariant(a.name); }},
    {"zone", "Zone", true, [](const Assessment& a) { return QVariant(a.zone); }},
    {"userID", "userID", false, [](const Assessment& a) { return QVariant(a.userId); }},
    {"quartile", "Quartiles", true, [](const Assessment& a) { return QVariant(a.quartile); }},
    {"a1", "Core Msg", true, [](const Assessment& a) { return QVariant(a.a1); }},
    {"a2", "Guidelines", true, [](const Assessment& a) { return QVariant(a.a2); }},
    {"a3", "Dosage and Administration", true, [](const Assessment& a) { return QVariant(a.a3); }},
    {"a4", "Drug Family and Mech. of Action", true, [](const Assessment& a) { return QVariant(a.a4); }},
    {"a5", "Compe. Know.", true, [](const Assessment& a) { return QVariant(a.a5); }},
    {"a6", "Selling Skills", true, [](const Assessment& a) { return QVariant(a.a6); }},
    {"aTotal", "Total Score", true, [](const Assessment& a) { return QVariant(a.total); }},
    {"by", "Eval. By", true, [](const Assessment& a) { return QVariant(a.by); }},
    {"updatedBy", "Updated By", true, [](const Assessment& a) { return QVariant(a.updatedBy); }},
};

// With the two ids left out, the indexes differ from those of kColumns: "Quartiles", entry 4,
// becomes grid column 2, and "Updated By", entry 13, becomes column 11.
QList<platform::GridColumn> gridColumns() {
  QList<platform::GridColumn> columns;
  for (const AssessmentColumn& column : kColumns) {
    if (!column.shown) continue;
    const auto value = column.value;
    columns.append(
        platform::GridColumn{QString::fromLatin1(column.header),
                             platform::reading<Assessment>([value](const Assessment& a) { return value(a); }),
                             false, centeredTextCell()});
  }
  return columns;
}

// A finished task with an empty list, which the menu gets when it asks for items after the
// controller has gone.
QCoro::Task<QVariantList> noQuartiles() { co_return QVariantList(); }

// A value that is no map, a map without the key and an empty text all end as "No Data", since each
// step gives an empty result instead of failing. This is a label only: the change handler reads
// the map itself, so "No Data" is not stored as a quartile.
QString quartileOf(const QVariant& choice) {
  const QString text = choice.toMap().value(QStringLiteral("quartile")).toString();
  return text.isEmpty() ? QStringLiteral("No Data") : text;
}
}  // namespace

QWidget* AssessmentDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new AssessmentDetailsView(host, context);
}

AssessmentDetailsView::AssessmentDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("assessmentDetailsView"));
  m_controller = pageController<AssessmentDetailsCon>(host, context);

  // The frame first, the parts into it: a part built apart and moved under the page takes the
  // page's style again, with all its children (half of the build's time went to that).
  // The quartile choice lies inside the state's content: hidden while loading and with no data.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 8, 0, 0);
  m_state = new HandlingWidget(StatusRequest::loading, content);
  m_state->setObjectName(QStringLiteral("assessmentState"));
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Assessment"), true), .body = m_state, .scroll = false},
      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // Empty for now: the first refresh puts the menu into it. It is added to the layout before the
  // grid, so the menu lands on top.
  m_choice = new platform::Section(content);
  column->addWidget(m_choice);
  m_grid = new platform::DataGrid(content);
  m_grid->setObjectName(QStringLiteral("assessmentGrid"));
  // The filter goes on the inner table view, the object that eventFilter compares with.
  m_grid->view()->installEventFilter(this);
  const QPointer<AssessmentDetailsView> self(this);
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(record, QCursor::pos());
  });
  // The stretch of 1 gives the grid the height that the choice leaves over.
  column->addWidget(m_grid, 1);

  // The grid's columns and rows, the quartile choice and the floating button two turns later: the
  // whole page in the tap's turn took 17 ms.
  const QPointer<AppHost> guard(&host);
  // The constructor has returned by the time this runs, so the host is tested again before it is
  // used as a reference.
  platform::buildPartsLater(this, {[this, guard, scaffold] {
                              if (guard) finishBuild(*guard, scaffold);
                            }});
}

// The columns come before the first rows, and the signal is connected before refresh, so a change
// that came earlier is picked up by that call and a later one by the signal.
void AssessmentDetailsView::finishBuild(AppHost& host, PageScaffold* scaffold) {
  m_grid->setColumns(gridColumns());
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &AssessmentDetailsView::refresh);
  refresh();
  // isVisible() here is the controller's answer on whether this user may change assessments, not
  // the state of a widget. It is read once for the button, while openRowMenu asks again at each
  // opening.
  if (m_controller && m_controller->isVisible()) {
    const QPointer<AssessmentDetailsCon> controller(m_controller);
    QPushButton* add = CustomFloatingButton(
        host,
        [controller] {
          if (controller) platform::spawn("adding an assessment", controller->addAssessment());
        },
        QString(), QStringLiteral("New Assessment"), AppIcons::kAdd);
    add->setObjectName(QStringLiteral("addAssessment"));
    scaffold->setFloatingButton(add);
  }
}

// Needs a non-null m_controller, because the selected item is read from it directly; refresh
// returns early without one. The callbacks hold the QPointer, since they run long after this
// method has ended.
QWidget* AssessmentDetailsView::buildQuartileChoice() {
  const QPointer<AssessmentDetailsCon> controller(m_controller);
  CustomDropMenuOptions options;
  options.hint = QStringLiteral("Quartile");
  // Asked at each opening, with no search box: every quartile of the backend's list.
  options.loadItems = [controller](QString) {
    return controller ? controller->getQuartileData(QString()) : noQuartiles();
  };
  options.itemLabel = [](const QVariant& choice) { return quartileOf(choice); };
  // Wrapped in a map with the same key as the loaded items, so that quartileOf can label both. An
  // empty quartile would be labelled "No Data".
  options.selectedItem = QVariantMap{{QStringLiteral("quartile"), m_controller->quartile()}};
  options.onChanged = [controller](const QVariant& choice) {
    if (!controller) return;
    // The quartile must be stored before the load starts: getData takes no argument, so the
    // controller's own value is all it can go by.
    controller->setQuartile(choice.toMap().value(QStringLiteral("quartile")).toString());
    platform::spawn("loading a quartile's assessments", controller->getData());
  };
  return mslGroupChoice(QStringLiteral("Change Quartile"), QStringLiteral("changeQuartileLabel"),
                        std::move(options), QStringLiteral("quartileMenu"), 180);
}

void AssessmentDetailsView::refresh() {
  if (!m_controller) return;
  // Compares addresses, not contents. When the grid already shows the controller's own list it is
  // left alone, which keeps the user's row order and selection.
  if (&m_grid->model()->records() != &m_controller->rows()) m_grid->setRows(m_controller->gridRows());
  // The quartile is handed over with the builder, as it is the value from the controller that the
  // menu's selected item depends on.
  m_choice->rebuild(m_controller->quartile(), [this](QWidget*) { return buildQuartileChoice(); });
  // Last, so that the menu and rows are up to date before the state widget shows the content
  // around them.
  m_state->setStatus(m_controller->statusRequest());
}

// The key counts as handled even if no menu opens, for example for a user who may not change
// assessments, so the table does not act on it as well.
bool AssessmentDetailsView::eventFilter(QObject* watched, QEvent* event) {
  QPoint at;
  if (watched == m_grid->view() && isRowMenuKey(m_grid, event, &at)) {
    openRowMenu(m_grid->selectedRecord(), at);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// There is no test of who wrote the assessment: a user who passes isVisible() gets the menu on
// each row that carries one. The record is copied so that "Edit" and "Delete" keep to the tapped
// assessment, even if the rows are replaced while the menu is open.
QMenu* AssessmentDetailsView::openRowMenu(const QVariant& record, const QPoint& at) {
  if (!platform::carries<Assessment>(record) || !m_controller || !m_controller->isVisible()) return nullptr;
  const Assessment chosen = platform::itemAs<Assessment>(record);
  const QPointer<AssessmentDetailsCon> controller(m_controller);
  return mslRowMenu(
      this, QStringLiteral("assessment"),
      [controller, chosen] {
        if (controller) platform::spawn("editing an assessment", controller->editAssessment(chosen));
      },
      [controller, chosen] {
        if (controller) controller->confirmDelete(chosen);
      },
      at);
}
