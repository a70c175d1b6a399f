#pragma once

#include "model/class/ordered_fields.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One post of the feedback board as the backend returns it. Every key may be missing or null.
struct FeedbackModel {
  std::optional<qint64> feedback_id;
  std::optional<QDateTime> feedback_timestamp;  // local time
  std::optional<QString> feedback_categories;   // one of AppList::feedbackCategory()
  std::optional<QString> feedback_message;
  std::optional<QString> feedback_attachment;  // the file in the upload folder "feedback"; "" for none
  std::optional<QString> feedback_by;          // the author's user name
  std::optional<qint64> feedback_by_id;
  std::optional<qint64> feedback_like;      // the number of likes
  std::optional<QString> feedback_like_by;  // the user names of the likers, joined by ","; "" for none

  // The integer keys take a whole JSON number, the text keys a JSON string; the time is a text read
  // as a local date-time ("yyyy-MM-dd HH:mm:ss", or ISO 8601). Anything else (an id sent as numeric
  // text, a time that is no time) throws std::invalid_argument, so that the whole list fails.
  static FeedbackModel fromJson(const QJsonObject& json);
  // The nine keys (the time as ISO 8601 with milliseconds), a missing value as null.
  OrderedFields toJson() const;

  // Whether `userName` is one of the likers, compared exactly (letter case counts).
  bool isLikedByUser(const QString& userName) const;

  // The id as decimal text ("null" without one): the key of the post's like mark.
  QString idText() const;
  // The time as a card shows it, "yyyy-MM-dd HH:mm:ss.zzz"; empty without one.
  QString shownTime() const;

  friend bool operator==(const FeedbackModel&, const FeedbackModel&) = default;
};
Q_DECLARE_METATYPE(FeedbackModel)
