#pragma once

#include "model/class/daily_report_model.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The counting of the report analyses (one doctor's visits, one user's statistics). Everything is
// counted on the client from the report rows, afresh at each call.

// A key (a representative, a product, a day) and how many reports hold it. The charts take these
// as their rows, in their order.
using CountedEntry = std::pair<QString, int>;
using CountedEntries = QList<CountedEntry>;

// The order of counted entries: true when `a` goes before `b`, that is when its count is larger.
// Sorted stably, entries of equal count keep their first-seen order.
bool byCountDescending(const CountedEntry& a, const CountedEntry& b);

// A text member of the report, the one a count reads.
using ReportText = std::optional<QString> DailyReportModel::*;

// Counting by value: the member of every report in list order (an absent one reads "null", as the
// grids show it), the distinct texts in the order they first occur, each with the number of
// reports holding exactly that text (letter case counting), larger counts first.
CountedEntries countByValue(const QList<DailyReportModel>& reports, ReportText member);

// Counting by token: a member absent or empty adds nothing; any other is cut at every ",", each
// piece trimmed of white space and counted once per occurrence (an empty piece under the empty
// key); the pieces in the order they first occur, larger counts first.
CountedEntries countByToken(const QList<DailyReportModel>& reports, ReportText member);

// The reports per day of the field date. A day's key is the field date written
// "yyyy-MM-dd HH:mm:ss.zzz"; a report without a field date is on no day. Days in the order they
// first occur, larger counts first.
CountedEntries countByDay(const QList<DailyReportModel>& reports);

// The first ten characters of a day's key: its year, month and day.
QString dayOfKey(const QString& key);

// The figures of the visit statistics, from the day counts. With no day at all they read as the
// arithmetic gives them: the average 0 / 0 (NaN), the largest count minus infinity, the smallest
// plus infinity.
double averagePerDay(const CountedEntries& days);
double largestCount(const CountedEntries& days);
double smallestCount(const CountedEntries& days);
// The days whose count is `count`, in their order, as dayOfKey gives them, joined by " , ".
QString daysWithCount(const CountedEntries& days, std::optional<double> count);

// A real number with `decimals` decimals ("4.00", "5.0"), and "NaN", "Infinity" or "-Infinity" for
// the values that are no finite number.
QString realText(double value, int decimals);
