/*
 * Shows doctors in a data grid and opens a popup of actions on a row, by tap or by key. Both ways
 * end in openRowMenu(), which refuses doctors outside the user's zone and gives each entry its own
 * copy of the doctor. What an entry does is decided by the callbacks in the options. Two free
 * functions, one opening the analysis page and one asking before a deletion, are there for such
 * callbacks to use.
 */
#include "view/survey/doctor_grid.h"

#include "app_host.h"
#include "control/survey/doctor_actions.h"
#include "model/design/app_icons.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/icon_button.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/typed_items.h"
#include "platform/widgets/widget_care.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QStyleOptionMenuItem>
#include <QTableView>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDoctorGrid, "velmora.survey.grid")

namespace {
// The popup whose "Delete" reads in red, as its icon is.
class DoctorRowMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  // Recognises the entry by the data addEntry() stored, so the "3" here and the one passed for
  // "rowDelete" must stay the same.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    if (action && action->data().toString() == QLatin1String("3")) {
      // Styles differ in the palette role they draw menu text with, so all three are set.
      option->palette.setColor(QPalette::Text, AppColors::destructiveRed());
      option->palette.setColor(QPalette::ButtonText, AppColors::destructiveRed());
      option->palette.setColor(QPalette::WindowText, AppColors::destructiveRed());
    }
  }
};

QAction* addEntry(QMenu* menu, const QString& text, const char* value, const char* name, const QIcon& icon,
                  std::function<void()> run) {
  QAction* action = menu->addAction(icon, text);
  action->setData(QString::fromLatin1(value));
  action->setObjectName(QString::fromLatin1(name));
  // The menu is the context, so the connection and the stored callback go when the menu does.
  QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] {
    if (run) platform::guarded(lcDoctorGrid(), "A doctor's row action", run);
  });
  return action;
}
}  // namespace

// `options` has been moved from once the initialisers are done, so the body reads m_options.
DoctorGrid::DoctorGrid(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_grid(new platform::DataGrid(this)) {
  setObjectName(QStringLiteral("doctorGrid"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_grid);
  m_grid->setColumns(m_options.columns);
  m_grid->setColumnsResizable(m_options.resizable);
  m_grid->setFrozenColumns(1);  // "Dr Name" stays in place when the grid scrolls sideways
  if (m_options.summary) {
    m_grid->setSummaryRows({[](int column, const QVariantList& shown) -> QVariant {
      // The text goes under the first column and the others stay blank. With 12 records passed in,
      // it reads "Search results: 12 doctors".
      if (column != 0) return QVariant();
      return QStringLiteral("Search results: %1 doctors").arg(shown.size());
    }});
  }
  m_grid->setRows(m_options.rows);
  // The frozen column is drawn by a view of its own, so both views need the tracking and the key
  // filter; with one left out, rows would react differently on either side.
  for (QTableView* view : {m_grid->view(), m_grid->frozenView()}) {
    view->setMouseTracking(true);  // the row under the pointer is highlighted
    view->installEventFilter(this);
  }
  QPointer<DoctorGrid> self(this);
  connect(m_grid, &platform::DataGrid::rowTapped, this, [self](int, const QVariant& record) {
    // The signal brings no position, so the pointer's is used. A record that is not a SurveyModel
    // opens nothing.
    if (self && platform::carries<SurveyModel>(record))
      self->openRowMenu(platform::itemAs<SurveyModel>(record), QCursor::pos());
  });
}

QMenu* DoctorGrid::openRowMenu(const SurveyModel& doctor, const QPoint& globalPos) {
  // Checked here, so taps, keys and direct callers share the rule. Callers must expect null.
  if (doctor.surveyZone != m_options.userZone) return nullptr;
  auto* menu = new DoctorRowMenu(this);
  menu->setObjectName(QStringLiteral("doctorRowMenu"));
  // The menu deletes itself when closed, so the returned pointer is good only while it is open.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QColor ink = palette().color(QPalette::Text);
  const DoctorRowActions& actions = m_options.actions;
  addEntry(menu, QStringLiteral("Edit"), "1", "rowEdit", fontIcon(AppIcons::kEdit, 20, ink),
           [run = actions.edit, doctor] {
             if (run) run(doctor);
           });
  addEntry(menu, QStringLiteral("Analysis"), "2", "rowAnalysis", fontIcon(AppIcons::kAnalytics, 20, ink),
           [run = actions.analysis, doctor] {
             if (run) run(doctor);
           });
  addEntry(menu, QStringLiteral("Delete"), "3", "rowDelete",
           fontIcon(AppIcons::kDelete, 20, AppColors::destructiveRed()), [run = actions.remove, doctor] {
             if (run) run(doctor);
           });
  menu->popup(globalPos);
  return menu;
}

bool DoctorGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* view = qobject_cast<QTableView*>(watched);
    const bool opens =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    // A key pressed with a modifier is left to the view.
    if (view && opens && key->modifiers() == Qt::NoModifier) {
      const QModelIndex current = view->currentIndex();
      const QVariant record = m_grid->recordAt(current.row());
      if (current.isValid() && platform::carries<SurveyModel>(record)) {
        openRowMenu(platform::itemAs<SurveyModel>(record), m_grid->keyboardMenuPosition());
        // The key counts as handled even when openRowMenu() refused the doctor's zone, so the view
        // does not act on it either.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void openDoctorAnalysis(AppHost& host, const SurveyModel& doctor) {
  // Without a router nothing opens. The navigation is started and not waited for, so this returns
  // at once.
  if (platform::Router* router = host.router())
    platform::spawn("opening a doctor's analysis",
                    router->toNamed(QStringLiteral("/DrAnalysisView"), doctorAnalysisArguments(doctor)));
}

// The question appears once: as the title, or as the text under a fixed title. A doctor without a
// name is asked about as "null".
void confirmDoctorDeletion(AppHost& host, const SurveyModel& doctor, bool questionAsTitle,
                           std::function<void()> onYes) {
  const QString question = QStringLiteral("Are you sure to delete ") +
                           doctor.surveyName.value_or(QStringLiteral("null")) +
                           QStringLiteral(" from survey?");
  DialogWithBtnOptions options;
  if (!questionAsTitle) options.desc = question;
  QPointer<AppHost> guard(&host);
  dialogWithBtn(
      host, DialogKind::info, questionAsTitle ? question : QStringLiteral("Attention !!"),
      QStringLiteral("Yes"), std::move(onYes), QStringLiteral("No"),
      [guard] {
        if (guard) closeAllSnackbarsAction(*guard);
      },
      options);
}
