#include "model/class/daily_report_model.h"

#include "model/class/json_text.h"

#include <stdexcept>
#include <string>

namespace {

bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

std::invalid_argument badMember(const char* key, const char* expected) {
  return std::invalid_argument(std::string(key) + " is not " + expected);
}

std::optional<qint64> rowInteger(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (isAbsent(value)) return std::nullopt;
  const std::optional<qint64> integer = jsonInteger(value);
  if (!integer) throw badMember(key, "an integer");
  return integer;
}

std::optional<QString> rowText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (isAbsent(value)) return std::nullopt;
  if (!value.isString()) throw badMember(key, "a text");
  return value.toString();
}

// The number written in text[from, from + count), ASCII digits only. The layout is fixed, so it is read
// by hand: exactly these digits in exactly these places, whatever Qt's format reader tolerates in a
// given version.
std::optional<int> digits(const QString& text, qsizetype from, qsizetype count) {
  int number = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  return number;
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" as a local time; nothing for any other text.
std::optional<QDateTime> parseLocal(const QString& text) {
  const bool withTime = text.size() == 19;
  if (text.size() != 10 && !withTime) return std::nullopt;
  if (text[4] != u'-' || text[7] != u'-') return std::nullopt;
  if (withTime && (text[10] != u' ' || text[13] != u':' || text[16] != u':')) return std::nullopt;
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  if (!year || !month || !day) return std::nullopt;
  const QDate date(*year, *month, *day);  // year 0 does not exist in Qt's calendar and is refused
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (withTime) {
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (!hour || !minute || !second) return std::nullopt;
    time = QTime(*hour, *minute, *second);
    if (!time.isValid()) return std::nullopt;
  }
  const QDateTime local(date, time, Qt::LocalTime);
  if (local.isValid()) return local;
  // The wall time falls in a daylight-saving gap, which Qt holds as invalid. The row is still a real
  // call (its sender's zone need not be ours), so it reads as the time the clock showed once it had
  // jumped: the wall time taken at the offset in force before the gap. A day earlier is safely before.
  const QDateTime wall(date, time, Qt::UTC);
  const qint64 offsetBefore = wall.addDays(-1).toLocalTime().offsetFromUtc();
  const QDateTime shifted =
      QDateTime::fromMSecsSinceEpoch(wall.toMSecsSinceEpoch() - offsetBefore * 1000, Qt::LocalTime);
  if (!shifted.isValid()) return std::nullopt;
  return shifted;
}

std::optional<QDateTime> rowDateTime(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (isAbsent(value)) return std::nullopt;
  if (!value.isString()) throw badMember(key, "a text");
  std::optional<QDateTime> parsed = parseLocal(value.toString());
  if (!parsed) throw badMember(key, "a date \"yyyy-MM-dd\" with an optional time \"HH:mm:ss\"");
  return parsed;
}

QJsonValue integerOrNull(const std::optional<qint64>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// `pattern` in local time; QDateTime::toString with a pattern writes ASCII digits whatever the locale.
QJsonValue dateTimeOrNull(const std::optional<QDateTime>& value, const QString& pattern) {
  if (!value || !value->isValid()) return QJsonValue(QJsonValue::Null);
  return value->toLocalTime().toString(pattern);
}

}  // namespace

DailyReportModel DailyReportModel::fromJson(const QJsonObject& json) {
  DailyReportModel model;
  model.report_id = rowInteger(json, "report_id");
  model.dr_id = rowInteger(json, "dr_id");
  model.report_timestamp = rowDateTime(json, "report_timestamp");
  model.report_fieldate = rowDateTime(json, "report_fieldate");
  model.report_drname = rowText(json, "report_drname");
  model.report_class = rowText(json, "report_class");
  model.report_speciality = rowText(json, "report_speciality");
  model.report_pharmacy = rowText(json, "report_pharmacy");
  model.report_region = rowText(json, "report_region");
  model.report_zone = rowText(json, "report_zone");
  model.report_sequence = rowText(json, "report_sequence");
  model.report_items = rowText(json, "report_items");
  model.report_responses = rowText(json, "report_responses");
  model.report_visited = rowText(json, "report_visited");
  model.report_needs = rowText(json, "report_needs");
  model.report_issue_description = rowText(json, "report_issue_description");
  model.report_note = rowText(json, "report_note");
  model.users_id = rowInteger(json, "users_id");
  model.report_usersname = rowText(json, "report_usersname");
  return model;
}

OrderedFields DailyReportModel::toJson() const {
  const QString timestampPattern = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
  const QString dayPattern = QStringLiteral("yyyy-MM-dd");
  return {
      {QStringLiteral("report_id"), integerOrNull(report_id)},
      {QStringLiteral("dr_id"), integerOrNull(dr_id)},
      {QStringLiteral("report_timestamp"), dateTimeOrNull(report_timestamp, timestampPattern)},
      {QStringLiteral("report_fieldate"), dateTimeOrNull(report_fieldate, dayPattern)},
      {QStringLiteral("report_drname"), jsonTextOrNull(report_drname)},
      {QStringLiteral("report_class"), jsonTextOrNull(report_class)},
      {QStringLiteral("report_speciality"), jsonTextOrNull(report_speciality)},
      {QStringLiteral("report_pharmacy"), jsonTextOrNull(report_pharmacy)},
      {QStringLiteral("report_region"), jsonTextOrNull(report_region)},
      {QStringLiteral("report_zone"), jsonTextOrNull(report_zone)},
      {QStringLiteral("report_sequence"), jsonTextOrNull(report_sequence)},
      {QStringLiteral("report_items"), jsonTextOrNull(report_items)},
      {QStringLiteral("report_responses"), jsonTextOrNull(report_responses)},
      {QStringLiteral("report_visited"), jsonTextOrNull(report_visited)},
      {QStringLiteral("report_needs"), jsonTextOrNull(report_needs)},
      {QStringLiteral("report_issue_description"), jsonTextOrNull(report_issue_description)},
      {QStringLiteral("report_note"), jsonTextOrNull(report_note)},
      {QStringLiteral("users_id"), integerOrNull(users_id)},
      {QStringLiteral("report_usersname"), jsonTextOrNull(report_usersname)},
  };
}

void DailyReportModel::shareTexts(SharedTexts& texts) {
  for (std::optional<QString>* text :
       {&report_drname, &report_class, &report_speciality, &report_pharmacy, &report_region, &report_zone,
        &report_sequence, &report_items, &report_responses, &report_visited, &report_needs,
        &report_issue_description, &report_note, &report_usersname})
    texts.share(*text);
}
