#include "demo_replies.h"

#include "demo_data.h"

#include <QDate>
#include <QJsonDocument>

namespace demo {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

ScriptedReply jsonReply(const QJsonObject& object, int status) {
  ScriptedReply reply = ScriptedReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
  reply.contentType = "application/json; charset=utf-8";
  return reply;
}

ScriptedReply success() { return jsonReply({{QStringLiteral("status"), QStringLiteral("success")}}); }

ScriptedReply success(const QJsonArray& rows) {
  return jsonReply({{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("data"), rows}});
}

ScriptedReply failure(const QString& status) {
  return jsonReply({{QStringLiteral("status"), status}, {QStringLiteral("data"), QJsonArray()}});
}

QString storedDay(const QString& text) {
  const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
  return day.isValid() ? day.toString(kDateFormat) : QString();
}

QStringList joinedList(const QString& text) {
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

QString yesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

QStringList listField(const RecordedRequest& request, const QString& name) {
  QStringList items;
  for (const QString& item : request.field(name).split(u','))
    if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items << trimmed;
  return items;
}

}  // namespace demo
