#pragma once

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The replies and the field readings the demo backend's endpoints share.
namespace demo {

testing_support::ScriptedReply jsonReply(const QJsonObject& object, int status = 200);
// {"status":"success"}, with the rows under "data" when given.
testing_support::ScriptedReply success();
testing_support::ScriptedReply success(const QJsonArray& rows);
// A failure in the backend's words: "fail", "failure" or "not approved", with an empty list.
testing_support::ScriptedReply failure(const QString& status = QStringLiteral("fail"));

// A day as the client writes it ("2026-12-3"), as the database keeps it ("2026-12-03"); empty when
// it is not a day.
QString storedDay(const QString& text);
// A list the client joins by ", "; empty for the empty text.
QStringList joinedList(const QString& text);
QString yesNo(bool value);
// A small PDF of one page showing `text` (ASCII), enough for a viewer to open.
QByteArray samplePdf(const QByteArray& text);
// A list field: items joined by ",", with or without spaces.
QStringList listField(const testing_support::RecordedRequest& request, const QString& name);

}  // namespace demo
