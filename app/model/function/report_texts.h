#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// How the report screens write a report's dates: ASCII digits, zero-padded, local time. Written by
// hand rather than through QDateTime::toString, which parses its pattern on every call: the grids
// and the statistics write these for every row of a month or a year.

// "yyyy-MM-dd HH:mm:ss.zzz", e.g. 2024-03-05 14:22:01.000; empty for an invalid date-time.
QString reportDateTimeText(const QDateTime& at);
// "yyyy-MM-dd", e.g. 2024-03-05; empty for an invalid date.
QString reportDayText(QDate day);
