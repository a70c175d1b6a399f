/*
 * Builds a summary from one JSON row. Most fields are read as text; the two joined texts are
 * counted, and the distinct lists are then made from those counts, so the counting has to come
 * first. The average is taken from the raw value instead, which lets a missing or null one be
 * replaced before parsing.
 */
#include "model/msl/training_summary.h"

#include "model/class/json_text.h"

#include <QStringList>

TrainingSummary::Counts countEntries(const QString& joined) {
  TrainingSummary::Counts counts;
  for (const QString& entry : joined.split(QStringLiteral(", "))) {
    // The linear search keeps first-seen order: "A, B, A" gives A 2, then B 1. An empty text
    // splits into one empty entry, counted once.
    auto found =
        std::find_if(counts.begin(), counts.end(), [&entry](const auto& c) { return c.first == entry; });
    if (found == counts.end())
      counts.append({entry, 1});
    else
      ++found->second;
  }
  return counts;
}

namespace {
QString keysOf(const TrainingSummary::Counts& counts) {
  QStringList keys;
  for (const auto& [key, count] : counts) keys.append(key);
  return keys.join(QStringLiteral(", "));
}

QString text(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  return value.isString() ? value.toString() : textForm(value);
}

QString averageOf(const QJsonValue& value) {
  // A missing average counts as 0.0.
  const QString written = value.isUndefined() || value.isNull() ? QStringLiteral("0.0") : textForm(value);
  bool ok = false;
  const double average = written.toDouble(&ok);
  // Needs both a parsed number and one above 0: "abc" fails the first test, "-1" the second.
  const QString shown = ok && average > 0 ? QString::number(average, 'f', 2) : QStringLiteral("N/A");
  return shown + QStringLiteral("/ 10");
}
}  // namespace

TrainingSummary trainingSummary(const QJsonObject& row) {
  TrainingSummary summary;
  summary.name = text(row, "training_name");
  summary.zone = text(row, "training_zone");
  summary.lastDate = text(row, "training_date");
  summary.userId = text(row, "training_user_id");
  summary.typeCounts = countEntries(text(row, "concatenated_type"));
  summary.itemCounts = countEntries(text(row, "concatenated_item"));
  summary.uniqueTypes = keysOf(summary.typeCounts);
  summary.uniqueItems = keysOf(summary.itemCounts);
  summary.average = averageOf(row.value(QLatin1String("average_evaluation")));
  return summary;
}
