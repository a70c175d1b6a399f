/*
 * Shows plans in a month calendar and adds new ones through a dialog. The controller holds the
 * appointments, the loading flag and the dialog's texts; its updated signal runs rebuild(), which
 * copies the first two into the widgets. A long press goes to the controller first, and only if
 * that accepts the day does the dialog open. Its button awaits the insertion and closes the dialog
 * on success. Two thin subclasses supply the tabs.
 */
#include "view/plan/plan_calendar_page.h"

#include "app_host.h"
#include "control/plan/new_plan_con.h"
#include "control/plan/plan_data_source.h"
#include "model/class/app_exception.h"
#include "model/design/buttondownload.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_frame.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/widgets/month_calendar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

PlanCalendarPage::PlanCalendarPage(AppHost& host, NewPlanCon* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("planCalendarPage"));
  m_stack = new QStackedWidget;
  // The order of the pages matters: rebuild() selects waiting as index 0 and the calendar as index
  // 1.
  m_stack->addWidget(new WaitingIndicator);
  m_calendar = new platform::MonthCalendar;
  // The working week starts on Saturday; Friday is the day off.
  m_calendar->setFirstDayOfWeek(Qt::Saturday);
  m_stack->addWidget(m_calendar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_stack);
  connect(m_calendar, &platform::MonthCalendar::dayLongPressed, this, &PlanCalendarPage::longPress);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &PlanCalendarPage::rebuild);
  rebuild();
}

void PlanCalendarPage::rebuild() {
  if (!m_controller) return;
  m_stack->setCurrentIndex(m_controller->isLoading ? 0 : 1);
  // The entries are set during loading too, while the calendar is hidden behind the waiting page.
  m_calendar->setEntries(m_controller->appointments);
}

void PlanCalendarPage::longPress(QDate day) {
  if (m_controller && m_controller->startAdding(day)) showAddDialog();
}

void PlanCalendarPage::showAddDialog() {
  // Checked before anything is built, because the frame is handed over to the router at the end.
  platform::Router* router = m_host.router();
  if (!router || !m_controller) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("addPlanDialog"));
  QLabel* title = dialogLabel(QStringLiteral("Add Plan"), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  CustomTextFormField::Options date;
  date.label = QStringLiteral("Date");
  // The day was fixed by the long press, so it is shown but cannot be typed over.
  date.readOnly = true;
  date.objectName = QStringLiteral("addPlanDate");
  frame->body()->addWidget(new CustomTextFormField(&m_controller->dateController, date));
  CustomTextFormField::Options region;
  region.label = QStringLiteral("Region");
  region.objectName = QStringLiteral("addPlanRegion");
  frame->body()->addWidget(new CustomTextFormField(&m_controller->regionController, region));
  // The button needs the handle to close the dialog, but the handle exists only once the dialog is
  // shown, after the button is made. Both sides therefore share this object, which showDialog()'s
  // result fills in below.
  auto handle = std::make_shared<platform::DialogHandle>();
  const QPointer<NewPlanCon> controller = m_controller;
  const QPointer<platform::Router> guardedRouter(router);
  auto* add = new ButtonDownload(
      m_host,
      [controller, handle, guardedRouter]() -> QCoro::Task<> {
        // The coroutine captures nothing and takes what it needs as parameters by value.
        // Parameters live in the coroutine's own frame, whereas captures would belong to the
        // lambda object, which can be gone when the insertion resumes.
        auto run = [](QPointer<NewPlanCon> c, std::shared_ptr<platform::DialogHandle> h,
                      QPointer<platform::Router> r) -> QCoro::Task<> {
          if (!c) co_return;
          const bool added = co_await c->insertPlan();
          // Not taken: the button shows its error face and the dialog keeps its texts.
          if (!added) throw AppException();
          // The router may have gone during the wait, so it is checked again here.
          if (r) r->closeDialog(*h);
        };
        return run(controller, handle, guardedRouter);
      },
      AppColors::accent(), QStringLiteral("Add"));
  add->button()->setObjectName(QStringLiteral("addPlanButton"));
  frame->body()->addWidget(add, 0, Qt::AlignHCenter);
  *handle = router->showDialog(frame, {true, QStringLiteral("Add Plan")});
}

QWidget* MyPlanView::build(AppHost& host, platform::PageContext& context) {
  return new MyPlanView(host, pageController<NewPlanCon>(host, context), context.pageParent);
}

QWidget* TeamPlanView::build(AppHost& host, platform::PageContext& context) {
  return new TeamPlanView(host, pageController<NewPlanCon>(host, context), context.pageParent);
}
