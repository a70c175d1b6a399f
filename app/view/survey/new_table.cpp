#include "view/survey/new_table.h"

#include "app_host.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/survey_detail_view.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/waiting.h"
#include "view/page_controller.h"
#include "view/survey/doctor_grid.h"
#include "view/survey/survey_page_parts.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"
#include "platform/widgets/section.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
// The update form, then a new load of the grid when the doctor was changed.
QCoro::Task<> editDoctor(QPointer<SurveyDetailView> controller, QPointer<AppHost> host,
                         QVariantMap arguments) {
  if (!host || !host->router()) co_return;
  QCoro::Task<QVariant> form = host->router()->toNamed(QStringLiteral("/surveyedit"), arguments);
  const QVariant result = co_await std::move(form);
  if (controller && result.toString() == QLatin1String("done")) co_await controller->getData();
}
}  // namespace

QWidget* NewTable::build(AppHost& host, platform::PageContext& context) {
  return new NewTable(host, context);
}

NewTable::NewTable(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("newTable"));
  m_controller = pageController<SurveyDetailView>(host, context);
  const QString region = m_controller ? m_controller->surveyRegion : QString();
  m_body = new platform::Section;
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, region, true),
                                     .body = m_body,
                                     .floatingButton = addDoctorButton(host),
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &NewTable::rebuild);
  rebuild();
}

DoctorGrid* NewTable::doctorGrid() const { return qobject_cast<DoctorGrid*>(m_body->content()); }

void NewTable::rebuild() {
  if (!m_controller) return;
  // Each load brings a new table, so a rebuild after it shows the new rows.
  const bool loading = m_controller->isLoading;
  m_body->invalidate();
  m_body->rebuild(loading, [this, loading](QWidget*) -> QWidget* {
    if (!loading) return takeGrid();
    auto* waiting = new WaitingIndicator;
    waiting->setObjectName(QStringLiteral("doctorsLoading"));
    return waiting;
  });
  if (loading && !m_ready) QTimer::singleShot(0, this, &NewTable::prepareGrid);
}

DoctorGrid::Options NewTable::gridOptions() const {
  DoctorGrid::Options options;
  options.columns = SurveyDataTable::buildRow();
  options.userZone = m_controller->userZone;
  const QPointer<SurveyDetailView> controller(m_controller);
  const QPointer<AppHost> host(&m_host);
  options.actions.edit = [controller, host](const SurveyModel& doctor) {
    platform::spawn("editing a doctor", editDoctor(controller, host, doctorEditArguments(doctor)));
  };
  options.actions.analysis = [host](const SurveyModel& doctor) {
    if (host && host->router())
      platform::spawn(
          "opening a doctor's analysis",
          host->router()->toNamed(QStringLiteral("/DrAnalysisView"), doctorAnalysisArguments(doctor)));
  };
  options.actions.remove = [controller, host](const SurveyModel& doctor) {
    if (!host) return;
    const QString id = doctor.idText();
    confirmDoctorDeletion(*host, doctor, true, [controller, id] {
      if (controller) platform::spawn("deleting a doctor", controller->deletSurvey(id));
    });
  };
  return options;
}

// While the doctors load, their grid is made and styled in turns of their own, out of sight, so
// that the turn that takes the rows only hands them over (a grid built and polished there took
// 8-15 ms of it).
void NewTable::prepareGrid() {
  if (!m_controller || !m_controller->isLoading || m_ready) return;
  const platform::StepTrace step("survey: make the doctors' grid ahead");
  m_ready = new DoctorGrid(gridOptions(), m_body);
  m_ready->hide();
  // Styled in the turn after: made and styled together, they took a turn of 8-9 ms.
  QTimer::singleShot(0, m_ready, [grid = m_ready.data()] {
    const platform::StepTrace polish("survey: style the doctors' grid ahead");
    grid->ensurePolished();
  });
}

QWidget* NewTable::takeGrid() {
  DoctorGrid* grid = m_ready ? m_ready.data() : new DoctorGrid(gridOptions());
  m_ready = nullptr;
  grid->grid()->setRows(m_controller->surveyDataTable.gridRows);
  return grid;
}
