/*
 * Shows a calendar dialog through the router and suspends a coroutine until it closes. The chosen
 * day travels through the text controller, not as a result of the task. datePickSingle settles the
 * defaults, and openSingleDialog builds the frame, shows it and connects the buttons. The clicks
 * arrive while the coroutine waits, so the handlers keep their own copies of what they need, with
 * the router and the controller behind QPointers. The look and the buttons are separate functions
 * because the range dialog uses them too.
 */
#include "model/design/datepicker_single.h"

#include "app_host.h"
#include "model/design/dialog_frame.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/state/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/state/text_controller.h"

namespace {
const QString kTitle = QStringLiteral("Select Date");

// Built outside the coroutine: GCC 12 mishandles some brace lists inside coroutine bodies.
platform::DialogHandle openSingleDialog(AppHost& host, platform::Router* router,
                                        QPointer<TextController> field, QDate display,
                                        platform::CalendarPicker::View view,
                                        platform::CalendarBounds bounds) {
  auto* frame = new DialogFrame(host, DialogKind::noHeader);
  QLabel* title = dialogLabel(kTitle, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);

  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(4);
  auto* picker = new platform::CalendarPicker;
  applyDatePickerLook(*picker);
  picker->setMode(platform::CalendarPicker::Single);
  picker->setBounds(bounds);
  picker->setDisplayDate(display);
  picker->setView(view);
  columnLayout->addWidget(picker);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* cancel = datePickerButton(QStringLiteral("CANCEL"), QStringLiteral("datePickerCancel"));
  QPushButton* ok = datePickerButton(QStringLiteral("OK"), QStringLiteral("datePickerOk"));
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  columnLayout->addLayout(buttons);
  // Ties the button row to the calendar's width, so that the stretch ends the buttons at the
  // calendar's right edge and not at the dialog's.
  column->setFixedWidth(picker->width());
  frame->body()->addWidget(column, 0, Qt::AlignHCenter);

  platform::DialogOptions options;
  options.barrierDismissible = true;
  options.name = kTitle;
  const platform::DialogHandle handle = router->showDialog(frame, options);
  // The keys go to the days first: the arrows move through them, Enter presses "OK".
  picker->grid()->setFocus(Qt::PopupFocusReason);
  // The frame is the context of both connections, so they end with it; the router's life is not
  // tied to the frame and needs the guard.
  QPointer<platform::Router> guard(router);
  QObject::connect(cancel, &QPushButton::clicked, frame, [guard, handle] {
    if (guard) guard->closeDialog(handle);
  });
  // The picker can be captured as a bare pointer because it sits inside the frame: once the frame
  // is gone, this handler is no longer called.
  QObject::connect(ok, &QPushButton::clicked, frame, [guard, handle, picker, field] {
    const QDate chosen = picker->selectedDate();
    if (!chosen.isValid()) return;
    // QDate::toString with a pattern uses the C locale: ASCII digits whatever the user's locale.
    if (field) field->setText(chosen.toString(QStringLiteral("yyyy-M-d")));
    // Closed after the text is written, so code that awaits datePickSingle finds the new date in
    // the controller when it resumes.
    if (guard) guard->closeDialog(handle);
  });
  return handle;
}
}  // namespace

void applyDatePickerLook(platform::CalendarPicker& picker) {
  const bool dark = isDarkModeInForce();
  const TextStyle header = fontStyleDefault();  // bold 15 px black
  picker.setHeaderBackground(AppColors::accent());
  picker.setHeaderTextColor(Qt::black);
  picker.setHeaderFont(header.font);
  picker.setSelectionColor(AppColors::accent());
  picker.setRangeColor(AppColors::accent());
  picker.setTodayColor(dark ? QColor(Qt::white) : QColor(Qt::black));
  QFont day;
  day.setFamilies(appFontFamilies());
  day.setPixelSize(14);
  picker.setDayFont(day);
  picker.setDayTextColor(Qt::black);
  // The chosen day shares the header's font and colour, so a change to fontStyleDefault shows in
  // both places.
  picker.setSelectedTextStyle(header.font, header.color);
  // The weekday names and the cells of the outer views follow the surface they are drawn on.
  const QColor onSurface = dark ? QColor(Qt::white) : QColor(Qt::black);
  picker.setWeekdayTextColor(onSurface);
  picker.setCellTextColor(onSurface);
}

// The button is returned without a parent; it gets one from the layout the caller puts it in.
QPushButton* datePickerButton(const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  const TextStyle style = fontStyle15Bold();
  button->setFont(style.font);
  button->setCursor(Qt::PointingHandCursor);
  button->setFlat(true);
  // Its own sheet: the application's sheet would otherwise give it the look of a raised button.
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                       " padding: 8px 14px; }")
                            .arg(style.color.name(QColor::HexArgb)));
  return button;
}

QCoro::Task<> datePickSingle(AppHost& host, TextController* controller,
                             std::optional<QDate> initialDisplayDate, platform::CalendarPicker::View view,
                             platform::CalendarBounds bounds) {
  platform::Router* router = host.router();
  // With no router there is nowhere to show the dialog: the task completes at once with the text
  // untouched, which looks to the caller like a cancel.
  if (!router) co_return;
  const QDate display = initialDisplayDate.value_or(QDate::currentDate());
  // The controller is wrapped before the coroutine suspends, while the caller's pointer is still
  // good; the QPointer then turns null if the controller is deleted during the wait.
  const platform::DialogHandle handle =
      openSingleDialog(host, router, QPointer<TextController>(controller), display, view, bounds);
  // Nothing after this point reads host or controller, so neither has to outlive the wait.
  co_await router->dialogClosed(handle);
}
