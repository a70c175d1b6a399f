/*
 * Reads a feedback post from JSON, writes it back, and answers the questions a card asks of it:
 * who liked it, its id as text and its time as text. Reading goes through small helpers that turn
 * a missing or null key into an empty optional and throw on a wrong type. Times are normalised to
 * local time on the way in, so the writer and the card text work from the same local value.
 */
#include "model/class/feedback_model.h"

#include "model/class/json_text.h"

#include <QJsonValue>

#include <stdexcept>
#include <string>

namespace {
std::invalid_argument wrongType(const char* key, const char* expected) {
  return std::invalid_argument(std::string(key) + " is not " + expected);
}

bool absent(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

std::optional<qint64> integer(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (absent(value)) return std::nullopt;
  const std::optional<qint64> number = jsonInteger(value);
  if (!number) throw wrongType(key, "an integer");
  return number;
}

std::optional<QString> text(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  if (absent(value)) return std::nullopt;
  if (!value.isString()) throw wrongType(key, "a text");
  return value.toString();
}

// The backend writes "yyyy-MM-dd HH:mm:ss"; an ISO 8601 text (with "T", milliseconds) reads too.
std::optional<QDateTime> time(const QJsonObject& json, const char* key) {
  // Borrows the text reader, so a time sent as a number already throws there as "not a text".
  const std::optional<QString> written = text(json, key);
  if (!written) return std::nullopt;
  // Trimming comes first because the next step looks at a fixed position, which a leading blank
  // would shift.
  QString iso = written->trimmed();
  // In "2024-05-01 10:30:00" the character at index 10 is the blank between date and time, and it
  // becomes the "T" of ISO 8601. The size check keeps a bare date of ten characters from being
  // indexed past its end.
  if (iso.size() > 10 && iso.at(10) == u' ') iso[10] = u'T';
  // A time without a zone is a local time; one with an offset is shown in local time, and written
  // back so: one whose local time has no written form (past the year 9999) is refused.
  const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime();
  if (!parsed.isValid() || !isoRoundTrips(parsed)) throw wrongType(key, "a date-time");
  return parsed;
}

// Tests for presence and not for zero, so 0 likes are written as 0.
QJsonValue orNull(const std::optional<qint64>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
}  // namespace

// The first bad key throws and the partly filled model is dropped, so the order of these reads
// only decides which key the message names.
FeedbackModel FeedbackModel::fromJson(const QJsonObject& json) {
  FeedbackModel model;
  model.feedback_id = integer(json, "feedback_id");
  model.feedback_timestamp = time(json, "feedback_timestamp");
  model.feedback_categories = text(json, "feedback_categories");
  model.feedback_message = text(json, "feedback_message");
  model.feedback_attachment = text(json, "feedback_attachment");
  model.feedback_by = text(json, "feedback_by");
  model.feedback_by_id = integer(json, "feedback_by_id");
  model.feedback_like = integer(json, "feedback_like");
  model.feedback_like_by = text(json, "feedback_like_by");
  return model;
}

OrderedFields FeedbackModel::toJson() const {
  // A post read with "2024-05-01 10:30:00" is written as "2024-05-01T10:30:00.000".
  const QJsonValue time = feedback_timestamp ? QJsonValue(feedback_timestamp->toString(Qt::ISODateWithMs))
                                             : QJsonValue(QJsonValue::Null);
  return {
      {QStringLiteral("feedback_id"), orNull(feedback_id)},
      {QStringLiteral("feedback_timestamp"), time},
      {QStringLiteral("feedback_categories"), jsonTextOrNull(feedback_categories)},
      {QStringLiteral("feedback_message"), jsonTextOrNull(feedback_message)},
      {QStringLiteral("feedback_by"), jsonTextOrNull(feedback_by)},
      {QStringLiteral("feedback_by_id"), orNull(feedback_by_id)},
      {QStringLiteral("feedback_like"), orNull(feedback_like)},
      {QStringLiteral("feedback_attachment"), jsonTextOrNull(feedback_attachment)},
      {QStringLiteral("feedback_like_by"), jsonTextOrNull(feedback_like_by)},
  };
}

bool FeedbackModel::isLikedByUser(const QString& userName) const {
  // Splitting an empty text gives one empty entry, which an empty user name would match, so this
  // case is answered first.
  if (!feedback_like_by || feedback_like_by->isEmpty()) return false;
  // Whole entries are compared: in "anna,bob" the name "bob" is found, but "ann" is not.
  return feedback_like_by->split(u',').contains(userName);
}

QString FeedbackModel::idText() const {
  return feedback_id ? QString::number(*feedback_id) : QStringLiteral("null");
}

QString FeedbackModel::shownTime() const {
  if (!feedback_timestamp) return QString();
  return feedback_timestamp->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
