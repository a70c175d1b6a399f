#pragma once

#include "platform/widgets/calendar_picker.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class AppHost;
class TextController;
class QPushButton;

// The date dialog of the forms: "Select Date" over a single-date calendar and the buttons "CANCEL"
// and "OK" ("datePickerCancel", "datePickerOk"). The calendar opens in `view` on
// `initialDisplayDate` (today when absent) with no day chosen; only the days within `bounds` can be
// shown or chosen. "OK" with a chosen day writes it into
// `controller` as "yyyy-M-d" (2024-3-5) and closes the dialog; without one it does nothing.
// "CANCEL" and a tap outside close it and leave the text as it was. Completes when the dialog has
// closed; the field may be deleted meanwhile.
QCoro::Task<> datePickSingle(AppHost& host, TextController* controller,
                             std::optional<QDate> initialDisplayDate = {},
                             platform::CalendarPicker::View view = platform::CalendarPicker::Month,
                             platform::CalendarBounds bounds = {});

// The look both date dialogs give their calendar: the accent header with its name in bold 15 px
// black, chosen days on the accent with their numbers in bold black, today ringed in white in the
// dark mode and in black otherwise, day numbers black. Read at the moment of the call.
void applyDatePickerLook(platform::CalendarPicker& picker);

// A text button of the date dialogs, in fontStyle15Bold.
QPushButton* datePickerButton(const QString& text, const QString& objectName);
