#pragma once

#include "platform/widgets/calendar_picker.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class AppHost;

// The range dialog of the report filters: "Select date range" over a range calendar (month view,
// today shown, only the days within `bounds` shown or chosen) and the buttons "Cancel" and "OK"
// ("dateRangeCancel", "dateRangeOk").
//
// It keeps a pair of texts, at first (start, end). Each range the user completes replaces the pair
// with its first and last day as "yyyy-MM-dd"; a range still waiting for its last day leaves it.
// "OK" calls onConfirm with the pair (an absent start or end as an empty text), then afterConfirm;
// closing the dialog is afterConfirm's business. "Cancel" and a tap outside close it and call
// neither. Completes when the dialog has closed.
QCoro::Task<> datePickRangeDesign(AppHost& host, std::optional<QString> start, std::optional<QString> end,
                                  std::function<void(QString, QString)> onConfirm,
                                  std::function<void()> afterConfirm, platform::CalendarBounds bounds = {});
