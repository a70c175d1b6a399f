/*
 * Lays out the form for a new task, whose values live in the controller: the text fields edit its
 * text controllers, and the check box and the colour circles call its methods. Tapping the date or
 * time field opens pickDate() or pickTime(), which write the choice back into that field. Saving
 * waits for saveTask() and closes the page with the task it returns. Updates from the controller
 * redraw the colour row alone, so the other fields are left undisturbed.
 */
#include "view/tasks/task_form_view.h"

#include "app_host.h"
#include "control/tasks/task_form_con.h"
#include "model/class/app_exception.h"
#include "model/design/buttondownload.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/dialog_frame.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/own_page.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The label style's size, in the accent on the dark page and in black on the white one, where the
// pale accent cannot be read.
QLabel* label(const QString& text) {
  auto* shown = new QLabel(text);
  shown->setObjectName(QStringLiteral("taskFormLabel"));
  shown->setTextFormat(Qt::PlainText);
  TextStyle style = fontStyleForLabel();
  // The colour mode is read once, when the label is made; a later change of mode does not recolour
  // it here. `style` is a copy, so the black stays with this label.
  if (!isDarkModeInForce()) style.color = Qt::black;
  style.applyTo(shown);
  return shown;
}
}  // namespace

QWidget* TaskFormView::build(AppHost& host, platform::PageContext& context) {
  return new TaskFormView(host, pageController<TaskFormCon>(host, context), context.pageParent);
}

// `controller` must not be null: the constructor takes the addresses of its form key and text
// controllers and connects to it without a check.
TaskFormView::TaskFormView(AppHost& host, TaskFormCon* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("taskFormView"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 10, 20, 10);
  QPointer<TaskFormView> self(this);

  column->addWidget(label(QStringLiteral("Task Title")));
  CustomTextFormField::Options title;
  title.hint = QStringLiteral("Enter Task Title");
  title.objectName = QStringLiteral("taskTitleField");
  title.maxLines = 1;
  title.form = &controller->formKey;
  // A validator returns the message to show, or nullopt for an accepted value. Only a text of
  // length zero is refused; a single space passes. The title is the one field here that has a
  // validator.
  title.validator = [](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return QStringLiteral("Please Enter Task title");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&controller->titleController, title));

  column->addWidget(label(QStringLiteral("Task Notes")));
  CustomTextFormField::Options notes;
  notes.hint = QStringLiteral("Enter Notse about task");
  notes.objectName = QStringLiteral("taskNotesField");
  notes.maxLines = 4;
  column->addWidget(new CustomTextFormField(&controller->notesController, notes));

  column->addWidget(label(QStringLiteral("Date")));
  auto* when = new QHBoxLayout;
  CustomTextFormField::Options date;
  date.hint = QStringLiteral("Pick Date");
  date.objectName = QStringLiteral("taskDateField");
  date.maxLines = 1;
  // The value comes from the picker that onTap opens, so the field shows no cursor and asks for no
  // keyboard.
  date.showCursor = false;
  date.keyboard = KeyboardKind::none;
  date.onTap = [self] {
    if (self) self->pickDate();
  };
  when->addWidget(new CustomTextFormField(&controller->dateController, date), 1);
  // The time field starts as a copy of the date field's options and keeps its single line, hidden
  // cursor and missing keyboard. Hint, object name and onTap must be replaced; with the copied
  // onTap it would open the date picker.
  CustomTextFormField::Options time = date;
  time.hint = QStringLiteral("Pick Time");
  time.objectName = QStringLiteral("taskTimeField");
  time.onTap = [self] {
    if (self) self->pickTime();
  };
  when->addWidget(new CustomTextFormField(&controller->timeController, time), 1);
  column->addLayout(when);

  auto* notify = new QCheckBox(QStringLiteral("Set Notification"));
  notify->setObjectName(QStringLiteral("taskNotification"));
  const QPointer<TaskFormCon> guarded(controller);
  // The state goes one way, from the box to the controller: the box starts unchecked and is not
  // set again when the controller updates.
  connect(notify, &QCheckBox::toggled, this, [guarded](bool on) {
    if (guarded) guarded->toggleNotification(on);
  });
  column->addWidget(notify);

  column->addWidget(label(QStringLiteral("Pick Task Color")));
  // Stays empty until rebuildColors() runs at the end of the constructor.
  m_colors = new platform::Section;
  column->addWidget(m_colors);

  auto* save = new ButtonDownload(
      host,
      [guarded, self]() -> QCoro::Task<> {
        // `run` takes the pointers as parameters, so they are kept in the coroutine's own frame
        // while the save is under way. The outer lambda is no coroutine itself; it just returns
        // the started task.
        auto run = [](QPointer<TaskFormCon> c, QPointer<TaskFormView> v) -> QCoro::Task<> {
          if (!c) co_return;
          const std::optional<QVariant> task = co_await c->saveTask();
          // Without a task the page stays open with what was typed. The page and the controller
          // are checked again, since either may have gone during the save.
          if (!task || !v || !c) co_return;
          closeOwnPage(v->m_host, c.data(), *task);
        };
        return run(guarded, self);
      },
      QColor::fromRgba(TaskFormCon::kAccent), QStringLiteral("Save Task"));
  save->button()->setObjectName(QStringLiteral("taskSave"));
  column->addWidget(save);
  column->addStretch(1);

  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("New Task"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // The controller's update signal covers more than the colour, but the colours are the one part
  // that is redrawn from its state.
  connect(controller, &platform::Controller::updated, this, &TaskFormView::rebuildColors);
  rebuildColors();
}

void TaskFormView::rebuildColors() {
  if (!m_controller) return;
  const QPointer<TaskFormCon> controller(m_controller);
  // The section gets the chosen colour along with the builder, as this is the state that decides
  // where the tick stands.
  m_colors->rebuild(QVariant::fromValue(m_controller->selectedColor), [controller](QWidget*) -> QWidget* {
    auto* row = new QWidget;
    auto* circles = new QHBoxLayout(row);
    circles->setContentsMargins(0, 0, 0, 0);
    // Nine circles fit the narrowest window without scrolling sideways.
    circles->setSpacing(4);
    for (int i = 0; i < controller->colors.size(); ++i) {
      const QColor color = QColor::fromRgba(controller->colors[i]);
      // The tick follows the colour's value and not its index, so two equal entries in `colors`
      // would both be ticked.
      const bool chosen = controller->colors[i] == controller->selectedColor;
      auto* circle = new QPushButton(chosen ? QStringLiteral("✓") : QString());
      circle->setObjectName(QStringLiteral("taskColor"));
      circle->setProperty("index", i);
      // The side of 28 goes with the border radius of 14 below: half the side makes the square a
      // circle, so the two must change together.
      circle->setFixedSize(28, 28);
      circle->setStyleSheet(
          QStringLiteral("QPushButton { background: %1; border-radius: 14px; color: white;"
                         " font-weight: bold; } QPushButton:focus { border: 2px solid black; }")
              .arg(color.name(QColor::HexRgb)));
      // `row` is the context of the connection, which therefore ends when the row is replaced by a
      // new one.
      QObject::connect(circle, &QPushButton::clicked, row, [controller, i] {
        if (controller) controller->selectColore(i);
      });
      circles->addWidget(circle);
    }
    circles->addStretch(1);
    return row;
  });
}

// Opens the date dialog on the controller's date field and, when it has closed, rewrites the field
// in the form's own notation. It returns at once; the rest runs in the coroutine.
void TaskFormView::pickDate() {
  if (!m_controller) return;
  auto run = [](AppHost& host, QPointer<TaskFormCon> controller) -> QCoro::Task<> {
    if (!controller) co_return;
    TextController* field = &controller->dateController;
    platform::CalendarBounds bounds;
    bounds.first = QDate(2000, 1, 1);
    bounds.last = QDate(2100, 1, 1);
    co_await datePickSingle(host, field, QDate::currentDate(), platform::CalendarPicker::Month, bounds);
    // The page may have been closed while the dialog was open, so the controller is checked again
    // before its field is read.
    if (!controller) co_return;
    // The date dialog writes "2024-3-5"; the form keeps the date as 2024-03-05.
    const QDate chosen = QDate::fromString(controller->dateController.text(), QStringLiteral("yyyy-M-d"));
    // A text that does not parse, such as the empty field left by a dialog closed without a
    // choice, gives an invalid date and is not rewritten.
    if (chosen.isValid()) controller->dateController.setText(TaskFormCon::dateText(chosen));
  };
  // The host is passed by reference and must outlive the dialog; the controller goes in as a
  // guarded pointer, which the coroutine can check after its wait.
  platform::spawn("picking the task's date", run(m_host, QPointer<TaskFormCon>(m_controller)));
}

void TaskFormView::pickTime() {
  platform::Router* router = m_host.router();
  if (!router || !m_controller) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("timePickerDialog"));
  // The editor starts at the current time and not at the one in the field: after 2:05 PM has been
  // picked, opening the dialog again shows the time of that moment.
  auto* edit = new QTimeEdit(QTime::currentTime());
  edit->setObjectName(QStringLiteral("timePickerEdit"));
  edit->setDisplayFormat(QStringLiteral("h:mm AP"));
  frame->body()->addWidget(edit);
  auto* buttons = new QHBoxLayout;
  QPushButton* cancel = datePickerButton(QStringLiteral("CANCEL"), QStringLiteral("timePickerCancel"));
  QPushButton* ok = datePickerButton(QStringLiteral("OK"), QStringLiteral("timePickerOk"));
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  frame->body()->addLayout(buttons);
  // Filled on showDialog()'s return, after the buttons are connected; they share the object and
  // read the handle at the click.
  auto handle = std::make_shared<platform::DialogHandle>();
  const QPointer<platform::Router> guardedRouter(router);
  const QPointer<TaskFormCon> controller(m_controller);
  // Closing is all that CANCEL does, so a time picked earlier stays in the field.
  connect(cancel, &QPushButton::clicked, frame, [guardedRouter, handle] {
    if (guardedRouter) guardedRouter->closeDialog(*handle);
  });
  // The time is read before the dialog closes, because `edit` belongs to the dialog's frame and
  // may go with it.
  connect(ok, &QPushButton::clicked, frame, [guardedRouter, handle, controller, edit] {
    if (controller) controller->timeController.setText(TaskFormCon::timeText(edit->time()));
    if (guardedRouter) guardedRouter->closeDialog(*handle);
  });
  *handle = router->showDialog(frame, {true, QStringLiteral("time picker")});
  // Comes after the dialog is shown, so the user can type a time without clicking into the editor
  // first.
  edit->setFocus();
}
