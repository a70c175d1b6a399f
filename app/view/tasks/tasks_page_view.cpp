/*
 * Shows the stored tasks as a month calendar with cards below it, or as a list for a week, a month
 * or all dates. The calendar's selected date is the state the views share, even while the calendar
 * is hidden: the arrows move it, and the period title and the list's range are worked out from it.
 * A change of view, of date or of the controller leads to rebuild(), which takes a new snapshot of
 * the tasks and fills calendar, title and list from it. While the tasks are loading, a waiting
 * page takes the place of all this.
 */
#include "view/tasks/tasks_page_view.h"

#include "app_host.h"
#include "control/tasks/task_data_source.h"
#include "control/tasks/task_view_controller.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/dialog_frame.h"
#include "model/design/list_rows.h"
#include "model/design/search_list.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/month_calendar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
inline constexpr char16_t kAddTaskIcon = 0xF23A;  // add_task

// Subjects and notes are text typed by the user, so they are shown as they stand and not parsed as
// rich text.
QLabel* plain(const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QLabel* heading(const QString& text) {
  QLabel* label = plain(text, QStringLiteral("tasksHeading"));
  fontStyle15Bold().applyTo(label);
  return label;
}

// The Sunday that starts the week of `day`; dayOfWeek() is 1 for Monday .. 7 for Sunday.
QDate weekStart(QDate day) { return day.addDays(-(day.dayOfWeek() % 7)); }

// The arrow is a character of the icon font, so text and font must be set together; another font
// would draw some other sign or none.
QToolButton* arrow(char16_t glyph, const QString& name, const QString& tip) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(AppIcons::glyph(glyph));
  button->setFont(AppIcons::font(24));
  button->setAutoRaise(true);
  button->setToolTip(tip);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Black or white, whichever reads on the task's colour.
QString textColorOn(const QColor& color) {
  // qGray() weighs green most and blue least. Pure yellow (255, 255, 0) gives 215 and gets black
  // text, pure blue (0, 0, 255) gives 39 and gets white; exactly 140 still gets white.
  return qGray(color.rgb()) > 140 ? QStringLiteral("black") : QStringLiteral("white");
}
}  // namespace

QWidget* TasksPageView::build(AppHost& host, platform::PageContext& context) {
  return new TasksPageView(host, pageController<TaskViewController>(host, context), context.pageParent);
}

TasksPageView::TasksPageView(AppHost& host, TaskViewController* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("tasksPageView"));
  m_stack = new QStackedWidget;
  // Index 0 is the waiting page and index 1, added below, the content. rebuild() picks them by
  // number, so the order of the two addWidget() calls matters.
  m_stack->addWidget(new WaitingIndicator);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 10);
  m_choice = new QComboBox;
  m_choice->setObjectName(QStringLiteral("tasksViewChoice"));
  // The order of these texts must match the values of Mode, because the index of the box is cast
  // straight to it.
  m_choice->addItems({QStringLiteral("Month"), QStringLiteral("Week"), QStringLiteral("Schedule"),
                      QStringLiteral("Timeline Month")});
  column->addWidget(m_choice, 0, Qt::AlignRight);
  // The week and timeline views hide the month: these arrows move them instead.
  m_period = new QWidget;
  auto* periodRow = new QHBoxLayout(m_period);
  periodRow->setContentsMargins(0, 0, 0, 0);
  QToolButton* previous =
      arrow(AppIcons::kChevronLeft, QStringLiteral("tasksPrevious"), QStringLiteral("Previous"));
  QToolButton* next = arrow(AppIcons::kChevronRight, QStringLiteral("tasksNext"), QStringLiteral("Next"));
  m_periodTitle = plain(QString(), QStringLiteral("tasksPeriod"));
  fontStyle15Bold().applyTo(m_periodTitle);
  m_periodTitle->setAlignment(Qt::AlignCenter);
  periodRow->addWidget(previous);
  periodRow->addWidget(m_periodTitle, 1);
  periodRow->addWidget(next);
  // Hidden until setMode() enters the week or the timeline view.
  m_period->hide();
  connect(previous, &QToolButton::clicked, this, [this] { step(-1); });
  connect(next, &QToolButton::clicked, this, [this] { step(1); });
  column->addWidget(m_period);
  m_calendar = new platform::MonthCalendar;
  m_calendar->setObjectName(QStringLiteral("tasksCalendar"));
  m_calendar->setFirstDayOfWeek(Qt::Sunday);
  // Gives the arrows and the period title a valid date to start from. It is set before the signal
  // is connected, so no rebuild() runs while the list does not exist yet.
  m_calendar->setSelectedDate(QDate::currentDate());
  // The selected day's tasks are drawn as cards below, with their delete icons.
  m_calendar->agenda()->hide();
  column->addWidget(m_calendar, 1);
  m_list = cardList(QStringLiteral("tasksList"));
  column->addWidget(m_list, 1);
  QPointer<TasksPageView> self(this);
  QPushButton* add = CustomFloatingButton(
      host,
      [self] {
        if (self) self->openForm();
      },
      {}, QStringLiteral("New Task"), kAddTaskIcon);
  add->setObjectName(QStringLiteral("taskAdd"));
  column->addWidget(add, 0, Qt::AlignLeft);
  m_stack->addWidget(content);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_stack);

  // Connected after the box is filled: adding items to an empty box moves its index from -1 to 0,
  // which would already call setMode() here.
  connect(m_choice, &QComboBox::currentIndexChanged, this, [this](int index) { setMode(Mode(index)); });
  // Needed in the views without a calendar too: step() changes nothing but the selected date and
  // relies on this signal for the redraw.
  connect(m_calendar, &platform::MonthCalendar::selectedDateChanged, this, &TasksPageView::rebuild);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &TasksPageView::rebuild);
  rebuild();
}

void TasksPageView::setMode(Mode mode) {
  m_mode = mode;
  // When the mode is set from code, this moves the box, whose signal calls setMode() a second
  // time. By then the index matches, so the nested call does not go further. The check also leaves
  // the box alone when the user's own choice led here.
  if (m_choice->currentIndex() != int(mode)) m_choice->setCurrentIndex(int(mode));
  m_calendar->setVisible(mode == Mode::month);
  // The schedule has neither calendar nor arrows, as it lists the tasks of all dates.
  m_period->setVisible(mode == Mode::week || mode == Mode::timelineMonth);
  rebuild();
}

// Moves the selected date by a week or a month; in the other two views it does nothing.
// addMonths() keeps to the length of the month: one step on from 31 January 2024 is 29 February,
// and one step back from there is 29 January, not the 31st.
void TasksPageView::step(int direction) {
  const QDate selected = m_calendar->selectedDate();
  if (m_mode == Mode::week)
    m_calendar->setSelectedDate(selected.addDays(7 * direction));
  else if (m_mode == Mode::timelineMonth)
    m_calendar->setSelectedDate(selected.addMonths(direction));
}

void TasksPageView::refreshPeriod() {
  const QDate selected = m_calendar->selectedDate();
  if (m_mode == Mode::week) {
    const QDate sunday = weekStart(selected);
    // With 6 March 2024 selected this reads "3 Mar 2024 - 9 Mar 2024".
    m_periodTitle->setText(sunday.toString(QStringLiteral("d MMM yyyy")) + QStringLiteral(" - ") +
                           sunday.addDays(6).toString(QStringLiteral("d MMM yyyy")));
  } else {
    // Also reached in the month and schedule views, where the title is set but its row is hidden.
    m_periodTitle->setText(selected.toString(QStringLiteral("MMMM yyyy")));
  }
}

void TasksPageView::rebuild() {
  if (!m_controller) return;
  // A controller whose box is not there yet counts as loading, since there is nothing to read the
  // tasks from. The controller's next update brings this method here again.
  const bool loading = m_controller->isLoading || !m_controller->box;
  m_stack->setCurrentIndex(loading ? 0 : 1);
  if (loading) return;
  // One snapshot serves the calendar and the list. It is shared because the list's callbacks read
  // it after this method has returned.
  const auto source = std::make_shared<const TaskDataSource>(m_controller->storedTasks());
  m_calendar->setEntries(source->appointments);
  refreshPeriod();
  fillList(source);
}

namespace {
// A row of the list under the calendar: a heading (a month, a day) or a task.
struct TaskRow {
  QString heading;  // empty for a task
  int index = -1;   // the task's place in the source
};
}  // namespace

// Puts the tasks in order of their start, drops those outside the view's range and adds a heading
// wherever a new month or day begins. The headings depend on the order: unsorted tasks would
// repeat them.
void TasksPageView::fillList(const std::shared_ptr<const TaskDataSource>& source) {
  const QList<platform::CalendarEntry>& appointments = source->appointments;
  // Positions are sorted and not the tasks themselves, because the same index must find a task in
  // `appointments` and its key in `keys`.
  QList<int> order(appointments.size());
  for (int i = 0; i < order.size(); ++i) order[i] = i;
  // A stable sort leaves tasks with the same start in the order of the source, so they do not swap
  // places between rebuilds of unchanged tasks.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return appointments[a].start < appointments[b].start; });
  const QDate selected = m_calendar->selectedDate();
  // The month view keeps this range of a single day, the selected one; both ends belong to the
  // range.
  QDate from = selected;
  QDate to = selected;
  if (m_mode == Mode::week) {
    // For Wednesday, 6 March 2024, dayOfWeek() is 3, so the week runs from Sunday the 3rd to
    // Saturday the 9th. On a Sunday 7 % 7 is 0 and the week starts that same day.
    from = weekStart(selected);
    to = from.addDays(6);
  } else if (m_mode == Mode::timelineMonth) {
    from = QDate(selected.year(), selected.month(), 1);
    // The last day is found from the next month, whatever the length of this one: for February
    // 2024, 1 March less one day is 29 February.
    to = from.addMonths(1).addDays(-1);
  } else if (m_mode == Mode::schedule) {
    // An invalid `from` stands for no limit; the loop below then skips the range check.
    from = QDate();
    to = QDate();
  }
  auto rows = std::make_shared<QList<TaskRow>>();
  // Both start invalid and so differ from any real date, which gives the first task its headings.
  QDate lastDay;
  QDate lastMonth;
  // In the schedule, two tasks on 3 March 2024 and one on the 4th give the rows "March 2024", "Sun
  // 3", task, task, "Mon 4", task.
  for (int i : std::as_const(order)) {
    const QDate day = appointments[i].start.date();
    if (from.isValid() && (day < from || day > to)) continue;
    if (m_mode == Mode::schedule) {
      // A month is compared by its first day, so March 2024 and March 2025 count as different
      // months.
      const QDate month(day.year(), day.month(), 1);
      if (month != lastMonth) rows->append({day.toString(QStringLiteral("MMMM yyyy")), -1});
      lastMonth = month;
    }
    // The month view needs no day heading, as its rows are all of the day selected in the calendar
    // above.
    if (m_mode != Mode::month && day != lastDay)
      // The short weekday name ("Sun") and the day of the month; QDate's patterns spell it "ddd".
      rows->append({day.toString(QStringLiteral("ddd d")), -1});
    lastDay = day;
    rows->append({QString(), i});
  }
  m_list->setRows({.count = int(rows->size()),
                   .id =
                       [rows, source](int row) {
                         const TaskRow& at = rows->at(row);
                         // A task's id is its key in the box and not its row, so it stays the same
                         // when tasks above it come or go. The "#" marks the id of a heading.
                         return at.index < 0 ? u'#' + at.heading : source->keys[at.index].toText();
                       },
                   .key =
                       [rows, source](int row) {
                         const TaskRow& at = rows->at(row);
                         if (at.index < 0) return at.heading;
                         // The key holds all that the card and its dialog show: subject, notes,
                         // start and colour. A field added to either belongs here as well, or a
                         // change in it would leave the key as it was.
                         const platform::CalendarEntry& entry = source->appointments[at.index];
                         return entry.subject + u'\x1f' + entry.notes + u'\x1f' +
                                entry.start.toString(Qt::ISODate) + u'\x1f' +
                                entry.color.name(QColor::HexArgb);
                       },
                   .build = [this, rows, source](int row) -> QWidget* {
                     // The captured `source` keeps the snapshot alive for taskCard(), which takes
                     // it by reference.
                     const TaskRow& at = rows->at(row);
                     return at.index < 0 ? heading(at.heading) : taskCard(*source, at.index);
                   }});
}

QWidget* TasksPageView::taskCard(const TaskDataSource& source, int index) {
  // A copy, because the tap callback below keeps the entry after the snapshot may have gone.
  const platform::CalendarEntry entry = source.appointments[index];
  auto* card = new Card;
  card->setObjectName(QStringLiteral("taskCard"));
  const QString ink = textColorOn(entry.color);
  // The text colour is set once for the labels and the delete button, so the icon stays as
  // readable on the task's colour as the texts.
  card->setStyleSheet(QStringLiteral("#taskCard { background: %1; border-radius: 8px; } #taskCard QLabel, "
                                     "#taskCard QToolButton { color: %2; }")
                          .arg(entry.color.name(QColor::HexRgb), ink));
  auto* row = new QHBoxLayout(card);
  auto* texts = new QVBoxLayout;
  // One line, cut with an ellipsis where the card ends: the whole subject is in the task's dialog.
  QLabel* subject = elidedLabel(entry.subject, QStringLiteral("taskSubject"));
  subject->setToolTip(QString());
  QFont bold = subject->font();
  bold.setBold(true);
  subject->setFont(bold);
  texts->addWidget(subject);
  texts->addWidget(plain(QStringLiteral("Time: ") + entry.start.toString(QStringLiteral("HH:mm")),
                         QStringLiteral("taskTime")));
  row->addLayout(texts, 1);
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("taskDelete"));
  remove->setText(AppIcons::glyph(AppIcons::kDelete));
  remove->setFont(AppIcons::font(22));
  remove->setAutoRaise(true);
  remove->setToolTip(QStringLiteral("Delete"));
  row->addWidget(remove);
  const QPointer<TaskViewController> controller(m_controller);
  // The deletion goes by the task's key, copied here, so it names the same task even if the rows
  // have moved since the card was built.
  const platform::BoxKey key = source.keys[index];
  connect(remove, &QToolButton::clicked, this, [controller, key] {
    if (controller) platform::spawn("deleting a task", controller->deleteTaskAt(key));
  });
  QPointer<TasksPageView> self(this);
  // The dialog shows the entry as it was when the card was built; nothing is looked up again.
  card->setOnTap([self, entry] {
    if (self) self->showTask(entry);
  });
  return card;
}

// Works on the entry it is given, so it needs the router but not the controller.
void TasksPageView::showTask(const platform::CalendarEntry& entry) {
  platform::Router* router = m_host.router();
  if (!router) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("taskDialog"));
  QLabel* title = dialogLabel(entry.subject, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  QLabel* notes = plain(QStringLiteral("Notes: ") + entry.notes, QStringLiteral("taskDialogNotes"));
  // Notes may be long; wrapped, they make the dialog taller instead of wider.
  notes->setWordWrap(true);
  frame->body()->addWidget(notes);
  frame->body()->addWidget(
      plain(QStringLiteral("Start Time: ") + entry.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QStringLiteral("taskDialogStart")));
  // Shared with the Close button, which is made before the dialog is shown and so before there is
  // a handle to close.
  auto handle = std::make_shared<platform::DialogHandle>();
  const QPointer<platform::Router> guardedRouter(router);
  QPushButton* close = CustomActionButton(
      [guardedRouter, handle] {
        if (guardedRouter) guardedRouter->closeDialog(*handle);
      },
      QStringLiteral("Close"), AppColors::accent());
  close->setObjectName(QStringLiteral("taskDialogClose"));
  frame->body()->addWidget(close);
  *handle = router->showDialog(frame, {true, QStringLiteral("task")});
}

void TasksPageView::openForm() {
  platform::Router* router = m_host.router();
  if (!router) return;
  // The pointers are parameters, so they last as long as the coroutine, which waits for the form
  // while openForm() has long returned.
  auto run = [](QPointer<platform::Router> guardedRouter,
                QPointer<TaskViewController> controller) -> QCoro::Task<> {
    if (!guardedRouter) co_return;
    // Resumes when the form page closes. A saved form returns its task; one left by the back
    // button returns an invalid value, and the calendar is then not refreshed.
    const QVariant task = co_await guardedRouter->toNamed(QStringLiteral("/TaskFormView"));
    // The form has stored it: the calendar shows it now.
    if (controller && task.isValid()) controller->update();
  };
  platform::spawn("adding a task",
                  run(QPointer<platform::Router>(router), QPointer<TaskViewController>(m_controller)));
}
