#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class AppHost;

// The current network time as "yyyy-MM-dd HH:mm:ss" (local time, 24-hour clock): the device clock
// plus the offset measured against the time server. There is no fallback to the device clock: when
// no server answers, this throws AppException and the caller's action fails with it.
QCoro::Task<QString> timeNow(AppHost& host);
