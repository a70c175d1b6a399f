/*
 * Builds the JSON answers of the endpoints and turns the client's text fields into stored values.
 * Replies with a JSON body pass through jsonReply, so compact form and content type are set in one
 * place.
 */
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

// The HTTP status stays 200; only the body's "status" tells of the failure.
ScriptedReply failure(const QString& status) {
  return jsonReply({{QStringLiteral("status"), status}, {QStringLiteral("data"), QJsonArray()}});
}

QString storedDay(const QString& text) {
  const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
  return day.isValid() ? day.toString(kDateFormat) : QString();
}

QStringList joinedList(const QString& text) {
  // Splitting an empty text would give one empty item, hence the check. "A,B" without the space
  // stays a single item.
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral(", "));
}

QString yesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

QStringList listField(const RecordedRequest& request, const QString& name) {
  QStringList items;
  // Blank items are dropped: "a, ,b" gives "a" and "b".
  for (const QString& item : request.field(name).split(u','))
    if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items << trimmed;
  return items;
}

QByteArray samplePdf(const QByteArray& text) {
  // The text lands inside a PDF string literal, so parentheses and backslashes in it must come
  // already escaped. Its stream is built first because /Length needs the byte count.
  const QByteArray stream = "BT /F1 18 Tf 60 760 Td (" + text + ") Tj ET";
  return "%PDF-1.4\n"
         "1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
         "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n"
         "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
         "/Resources <</Font <</F1 5 0 R>>>>>> endobj\n"
         "4 0 obj <</Length " +
         QByteArray::number(stream.size()) + ">> stream\n" + stream +
         "\nendstream endobj\n"
         "5 0 obj <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>> endobj\n"
         "trailer <</Root 1 0 R>>\n%%EOF\n";
}

}  // namespace demo
