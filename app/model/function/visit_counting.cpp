#include "model/function/visit_counting.h"

#include "model/function/report_texts.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kAbsent = QStringLiteral("null");

// Keys in the order they first occur, each with its count; ordered by count at the end. The keys
// of a count are mostly few (classes, regions, products, responses): while they are, they are found
// by comparing texts, which costs less than hashing them and needs no copy of a piece; past a few
// dozen they are indexed by hash.
class Tally {
 public:
  void add(QStringView key) {
    if (m_at.isEmpty()) {
      for (CountedEntry& entry : m_entries) {
        if (entry.first.size() == key.size() && entry.first == key) {
          ++entry.second;
          return;
        }
      }
      m_entries.append({key.toString(), 1});
      if (m_entries.size() > kFewKeys) {
        m_at.reserve(m_entries.size() * 2);
        for (qsizetype i = 0; i < m_entries.size(); ++i) m_at.insert(m_entries[i].first, i);
      }
      return;
    }
    QString text = key.toString();
    const auto found = m_at.constFind(text);
    if (found != m_at.cend()) {
      ++m_entries[*found].second;
      return;
    }
    m_at.insert(text, m_entries.size());
    m_entries.append({std::move(text), 1});
  }
  CountedEntries ordered() && {
    std::stable_sort(m_entries.begin(), m_entries.end(), byCountDescending);
    return std::move(m_entries);
  }

 private:
  static constexpr qsizetype kFewKeys = 24;
  QHash<QString, qsizetype> m_at;  // empty while the keys are few
  CountedEntries m_entries;
};
}  // namespace

bool byCountDescending(const CountedEntry& a, const CountedEntry& b) { return b.second < a.second; }

CountedEntries countByValue(const QList<DailyReportModel>& reports, ReportText member) {
  Tally tally;
  for (const DailyReportModel& report : reports) {
    const std::optional<QString>& value = report.*member;
    tally.add(value ? QStringView(*value) : QStringView(kAbsent));
  }
  return std::move(tally).ordered();
}

CountedEntries countByToken(const QList<DailyReportModel>& reports, ReportText member) {
  Tally tally;
  for (const DailyReportModel& report : reports) {
    const std::optional<QString>& value = report.*member;
    if (!value || value->isEmpty()) continue;
    const QStringView text(*value);
    qsizetype from = 0;
    while (true) {
      const qsizetype comma = text.indexOf(u',', from);
      const QStringView piece = text.mid(from, comma < 0 ? -1 : comma - from).trimmed();
      tally.add(piece);
      if (comma < 0) break;
      from = comma + 1;
    }
  }
  return std::move(tally).ordered();
}

CountedEntries countByDay(const QList<DailyReportModel>& reports) {
  // Counted by the instant, written once per day found: writing the key of every report would cost
  // more than all the counting.
  QHash<qint64, qsizetype> at;
  QList<std::pair<QDateTime, int>> days;
  for (const DailyReportModel& report : reports) {
    if (!report.report_fieldate || !report.report_fieldate->isValid()) continue;
    const QDateTime& day = *report.report_fieldate;
    const qint64 key = day.date().toJulianDay() * 86400000 + day.time().msecsSinceStartOfDay();
    const auto found = at.constFind(key);
    if (found != at.cend()) {
      ++days[*found].second;
      continue;
    }
    at.insert(key, days.size());
    days.append({day, 1});
  }
  CountedEntries entries;
  entries.reserve(days.size());
  for (const auto& [day, count] : std::as_const(days)) entries.append({reportDateTimeText(day), count});
  std::stable_sort(entries.begin(), entries.end(), byCountDescending);
  return entries;
}

QString dayOfKey(const QString& key) { return key.left(10); }

double averagePerDay(const CountedEntries& days) {
  double calls = 0;
  for (const CountedEntry& day : days) calls += day.second;
  return calls / double(days.size());
}

double largestCount(const CountedEntries& days) {
  double largest = -std::numeric_limits<double>::infinity();
  for (const CountedEntry& day : days) largest = std::max(largest, double(day.second));
  return largest;
}

double smallestCount(const CountedEntries& days) {
  double smallest = std::numeric_limits<double>::infinity();
  for (const CountedEntry& day : days) smallest = std::min(smallest, double(day.second));
  return smallest;
}

QString daysWithCount(const CountedEntries& days, std::optional<double> count) {
  QStringList found;
  if (count)
    for (const CountedEntry& day : days)
      if (double(day.second) == *count) found << dayOfKey(day.first);
  return found.join(QStringLiteral(" , "));
}

QString realText(double value, int decimals) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return QString::number(value, 'f', decimals);
}
