/*
 * Shows field reports in a grid and turns a row into an edit or delete menu. A static table
 * supplies the headers and cell readers, the constructor assembles grid, date choice and status
 * wrapper, and refresh() copies the controller's state into them. Picking another date sets it on
 * the controller and starts a load. Taps and menu keys both end in openRowMenu(), which checks the
 * record and the permission before it offers an action.
 */
#include "view/msl/field_details_view.h"

#include "app_host.h"
#include "control/msl/field_details_con.h"
#include "model/design/centered_text_cell.h"
#include "model/design/customdropmenu.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "view/msl/msl_group_choice.h"
#include "view/msl/msl_row_menu.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"

#include <QCursor>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One grid column as plain data. The reader is a bare function pointer, so the lambdas in the
// table must capture nothing.
struct FieldColumn {
  const char* cell;
  const char* header;
  bool shown;
  QVariant (*value)(const FieldModel& r);
};

// The order here is the order of the columns on screen. The entries "id" and "userID" have shown
// set to false and are skipped by gridColumns(), so 8 of the 10 entries reach the grid.
const FieldColumn kColumns[] = {
    {"id", "Field ID", false, [](const FieldModel& r) { return QVariant(QString::number(r.id)); }},
    {"date", "Date", true, [](const FieldModel& r) { return QVariant(r.date); }},
    {"medRepName", "Med. Rep. Name", true, [](const FieldModel& r) { return QVariant(r.medRepName); }},
    {"drName", "Dr. Name", true, [](const FieldModel& r) { return QVariant(r.drName); }},
    {"zone", "Zone", true, [](const FieldModel& r) { return QVariant(r.zone); }},
    {"region", "Region", true, [](const FieldModel& r) { return QVariant(r.region); }},
    {"items", "Items", true, [](const FieldModel& r) { return QVariant(r.items); }},
    {"notes", "Notes", true, [](const FieldModel& r) { return QVariant(r.notes); }},
    {"evaluation", "Evaluation", true, [](const FieldModel& r) { return QVariant(r.evaluation); }},
    {"userID", "User ID", false, [](const FieldModel& r) { return QVariant(r.byId); }},
};

QList<platform::GridColumn> gridColumns() {
  QList<platform::GridColumn> columns;
  for (const FieldColumn& column : kColumns) {
    if (!column.shown) continue;
    // The pointer is copied out so that the reader below captures it by value and keeps no
    // reference to the loop variable.
    const auto value = column.value;
    columns.append(
        platform::GridColumn{QString::fromLatin1(column.header),
                             platform::reading<FieldModel>([value](const FieldModel& r) { return value(r); }),
                             false, centeredTextCell()});
  }
  return columns;
}

// Gives loadItems a task of the right type with an empty list when the controller has gone.
QCoro::Task<QVariantList> noDates() { co_return QVariantList(); }
}  // namespace

QWidget* FieldDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new FieldDetailsView(host, context);
}

FieldDetailsView::FieldDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("fieldDetailsView"));
  m_controller = pageController<FieldDetailsCon>(host, context);

  m_grid = new platform::DataGrid;
  m_grid->setObjectName(QStringLiteral("fieldGrid"));
  m_grid->setColumns(gridColumns());
  // Key presses go to the inner table view and not to this widget, so the filter has to be
  // installed there.
  m_grid->view()->installEventFilter(this);
  const QPointer<FieldDetailsView> self(this);
  // The row index is dropped because the record itself comes with the signal, so no lookup by
  // position is needed.
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    if (self) self->openRowMenu(record, QCursor::pos());
  });

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 8, 0, 0);
  m_choice = new platform::Section;
  column->addWidget(m_choice);
  column->addWidget(m_grid, 1);
  m_state = new HandlingWidget(StatusRequest::loading, content);
  m_state->setObjectName(QStringLiteral("fieldState"));

  // Arguments that are no map, or that lack a name, give an empty string, so the page then has a
  // blank title and not an error.
  const QString title = context.arguments.toMap().value(QStringLiteral("name")).toString();
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, title, true), .body = m_state, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &FieldDetailsView::refresh);
  refresh();
}

// Needs a live controller, since the current date is read straight from it; refresh() tests for
// one first.
QWidget* FieldDetailsView::buildDateChoice() {
  const QPointer<FieldDetailsCon> controller(m_controller);
  CustomDropMenuOptions options;
  options.hint = QStringLiteral("Date");
  options.loadItems = [controller](QString) {
    return controller ? controller->getDateGroup(QString()) : noDates();
  };
  options.itemLabel = [](const QVariant& choice) {
    return choice.toMap().value(QStringLiteral("date")).toString();
  };
  // The selected item has the same shape as a loaded choice, a map with a "date" entry, so
  // itemLabel can read both.
  options.selectedItem = QVariantMap{{QStringLiteral("date"), m_controller->date()}};
  options.onChanged = [controller](const QVariant& choice) {
    if (!controller) return;
    // The date has to be set before getData() is called, because the load takes no date argument
    // of its own.
    controller->setDate(choice.toMap().value(QStringLiteral("date")).toString());
    platform::spawn("loading a date group's field reports", controller->getData());
  };
  return mslGroupChoice(QStringLiteral("Change Date"), QStringLiteral("changeDateLabel"), std::move(options),
                        QStringLiteral("fieldDateMenu"), 200);
}

void FieldDetailsView::refresh() {
  if (!m_controller) return;
  // Compares addresses, not contents. While the grid's model already refers to the controller's
  // list object, an update of the status or the date leaves the rows alone; new reports must come
  // as a different list object to be picked up here.
  if (&m_grid->model()->records() != &m_controller->rows()) m_grid->setRows(m_controller->gridRows());
  m_choice->rebuild(m_controller->date(), [this](QWidget*) { return buildDateChoice(); });
  m_state->setStatus(m_controller->statusRequest());
}

bool FieldDetailsView::eventFilter(QObject* watched, QEvent* event) {
  QPoint at;
  // isRowMenuKey() also fills in the place for the menu. Returning true consumes the key, even
  // when openRowMenu() declines, so the table does not act on it as well; other events go on to
  // the base class.
  if (watched == m_grid->view() && isRowMenuKey(m_grid, event, &at)) {
    openRowMenu(m_grid->selectedRecord(), at);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Returns null when the record is not a field report, the controller has gone or canEdit()
// refuses, so a caller must be ready for no menu.
QMenu* FieldDetailsView::openRowMenu(const QVariant& record, const QPoint& at) {
  if (!platform::carries<FieldModel>(record) || !m_controller) return nullptr;
  // Both actions capture this copy, so the menu acts on the report it was opened for even if the
  // grid's rows change while it is open.
  const FieldModel chosen = platform::itemAs<FieldModel>(record);
  if (!m_controller->canEdit(chosen)) return nullptr;
  const QPointer<FieldDetailsCon> controller(m_controller);
  return mslRowMenu(
      this, QStringLiteral("field"),
      [controller, chosen] {
        if (controller) platform::spawn("editing a field report", controller->editReport(chosen));
      },
      [controller, chosen] {
        if (controller) controller->confirmDelete(chosen);
      },
      at);
}
