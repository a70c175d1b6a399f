#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class AppHost;

// The current network time as "yyyy-MM-dd HH:mm:ss" (local time, 24-hour clock): the device clock
// plus the offset measured against the time server. There is no fallback to the device clock: when
// no server answers, this throws AppException and the caller's action fails with it.
QCoro::Task<QString> timeNow(AppHost& host);

// timeNow for an action the user started (signing in, saving a report): when no time can be had,
// the "No Internet" dialog says so before the action fails with the same error, since a blocked
// time server would otherwise fail the action without a word.
QCoro::Task<QString> timeNowForAction(AppHost& host);
