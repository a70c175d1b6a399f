/*
 * Turns finished HTTP replies into JSON values, rows or failures, and sends nothing itself. The
 * post and upload readers look first at whether the reply was answered and at its status, then
 * parse the body. Inner steps signal trouble by throwing, and the outer readers turn that into a
 * StatusRequest, a snackbar followed by a throw, or an error with a fixed text or prefix. The
 * check functions judge the status alone and have to run before the matching decode step, which
 * looks only at the body.
 */
#include "control/crud/reply_reading.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace crud_detail {

namespace {
QString kindOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
      return QStringLiteral("null");
    case QJsonValue::Bool:
      return QStringLiteral("bool");
    case QJsonValue::Double:
      return QStringLiteral("number");
    case QJsonValue::String:
      return QStringLiteral("string");
    case QJsonValue::Array:
      return QStringLiteral("list");
    case QJsonValue::Object:
      return QStringLiteral("map");
    // Undefined is what looking up a missing key yields, so an export reply without "data" ends in
    // "Expected list but got nothing".
    case QJsonValue::Undefined:
      break;
  }
  return QStringLiteral("nothing");
}

// A status outside 200 to 299 is a failed transfer, as the progress client reports it.
void requireTransfer(const platform::HttpReply& reply) {
  if (!reply.answered) throw AppException(reply.errorText);
  if (reply.status < 200 || reply.status > 299)
    throw AppException(QStringLiteral("Request failed with status code %1").arg(reply.status));
}
}  // namespace

bool isAnswer(const platform::HttpReply& reply) {
  return reply.answered && (reply.status == 200 || reply.status == 201);
}

QJsonObject decodeObject(const platform::HttpReply& reply) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(reply.utf8(), &error);
  if (error.error != QJsonParseError::NoError) throw AppException(QStringLiteral("the reply is not JSON"));
  if (!document.isObject()) throw AppException(QStringLiteral("the reply is not a JSON object"));
  return document.object();
}

QJsonObject takeObject(platform::HttpReply&& reply) {
  QJsonParseError error;
  QJsonDocument document;
  {
    // The reply moves into this inner scope so that its body is released at the closing brace,
    // before the checks and the return below.
    const platform::HttpReply taken = std::move(reply);
    document = QJsonDocument::fromJson(taken.utf8(), &error);
  }
  if (error.error != QJsonParseError::NoError) throw AppException(QStringLiteral("the reply is not JSON"));
  if (!document.isObject()) throw AppException(QStringLiteral("the reply is not a JSON object"));
  // The document is emptied into a temporary that dies with this statement, leaving the returned
  // object as the holder of the parse; takeRows relies on that to free rows one by one.
  return std::exchange(document, QJsonDocument()).object();
}

QJsonValue takeValue(QJsonObject&& object, QLatin1String key) {
  QJsonObject taken = std::move(object);
  // A missing key gives an undefined value, which takeRows rejects as not a list and
  // decodeNotifications turns into an empty list.
  return taken.take(key);
}

QJsonValue decodeAny(const platform::HttpReply& reply, const QString& failure) {
  QJsonParseError error;
  // Any JSON value is an answer here: wrapped in a list, a bare text or number parses too.
  const QJsonDocument document = QJsonDocument::fromJson("[" + reply.utf8() + "]", &error);
  // The size check catches what the wrapping lets through: an empty body parses as [] with no
  // element, and 1,2 as a list of two.
  if (error.error != QJsonParseError::NoError || document.array().size() != 1) throw AppException(failure);
  return document.array().first();
}

bool isSuccess(const QJsonObject& reply) {
  return reply.value(QLatin1String("status")) == QLatin1String("success");
}

QJsonObject firstObject(const QString& body) {
  // For {"a":1}{"b":2} the split removes the braces between the objects and leaves {"a":1, so the
  // closing one is put back below. An empty body becomes {} and yields an empty object.
  QString first = body.split(QStringLiteral("}{")).constFirst();
  if (!first.startsWith(u'{')) first.prepend(u'{');
  if (!first.endsWith(u'}')) first.append(u'}');
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(first.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    throw AppException(QStringLiteral("the reply is not a JSON object"));
  return document.object();
}

RequestResult<QJsonObject> readCrudPost(const platform::HttpReply& reply) {
  try {
    if (!reply.answered) return StatusRequest::serverException;
    // The failures stay apart: status 404 gives fail, while a 200 whose body is [1] throws in
    // decodeObject and gives serverException, as an unanswered request does.
    if (!isAnswer(reply)) return StatusRequest::fail;
    return decodeObject(reply);
  } catch (const std::exception&) {
    return StatusRequest::serverException;
  }
}

std::optional<QJsonObject> readPost(const platform::HttpReply& reply, const Snack& snack) {
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    // Returns past the snackbar: a status such as 500 is an outcome for the caller, not a shown
    // failure.
    if (!isAnswer(reply)) return std::nullopt;
    return decodeObject(reply);
  } catch (const std::exception&) {
  }
  // Reached through the empty handler above, so the message the exception carried is dropped for
  // this fixed text.
  snack(QStringLiteral("Unknown error"));
  throw AppException();
}

QJsonObject readWithDialog(const platform::HttpReply& reply) {
  try {
    if (!isAnswer(reply)) throw AppException();
    const QJsonObject object = decodeObject(reply);
    if (!isSuccess(object)) throw AppException();
    return object;
  } catch (const std::exception&) {
    throw AppException(QStringLiteral("No Data"));
  }
}

QJsonObject readNotificationPost(const platform::HttpReply& reply, const Snack& snack) {
  QString failure;
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    if (!isAnswer(reply))
      throw AppException(QStringLiteral("HTTP Error: %1, Body: %2").arg(reply.status).arg(reply.text()));
    return firstObject(reply.text());
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snack(failure);
  throw AppException();
}

std::optional<QJsonValue> readUpload(const platform::HttpReply& reply, const Snack& snack) {
  QString failure;
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    // Stricter than isAnswer: a 201 gives nothing here.
    if (reply.status != 200) return std::nullopt;
    return decodeAny(reply, QStringLiteral("the reply is not JSON"));
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snack(failure);
  throw AppException();
}

QJsonValue readProgressUpload(const platform::HttpReply& reply, const Snack& snack) {
  QString failure;
  try {
    requireTransfer(reply);
    // A 404 has already thrown in requireTransfer with its code in the message, so this is met by
    // other 2xx statuses such as 201.
    if (reply.status != 200) throw AppException(QStringLiteral("Failed to upload file"));
    return decodeAny(reply, QStringLiteral("the reply is not JSON"));
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snack(failure);
  throw AppException();
}

ObjectRows objectRows(const QJsonObject& reply) {
  ObjectRows read;
  read.success = isSuccess(reply);
  if (!read.success) return read;
  // A missing or non-list "data" converts to an empty array, so success stays true with no rows.
  // From [{"a":1}, 5] one row is kept.
  const QJsonArray rows = reply.value(QLatin1String("data")).toArray();
  read.rows.reserve(rows.size());
  for (const QJsonValue& row : rows)
    if (row.isObject()) read.rows.append(row.toObject());
  return read;
}

void checkFetchList(const platform::HttpReply& reply, const Snack& snack) {
  if (isAnswer(reply)) return;
  if (reply.answered) snack(QStringLiteral("Some wrong happening"));
  throw AppException(QStringLiteral("There are unknown error"));
}

void checkNotifications(const platform::HttpReply& reply, const Snack& snack) {
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    if (!isAnswer(reply)) {
      snack(QStringLiteral("Some wrong happening"));
      // Caught just below, so this failure too leaves with the prefix.
      throw AppException();
    }
  } catch (const std::exception& error) {
    throw AppException(QStringLiteral("There are unknown error: ") + errorText(error));
  }
}

void checkExport(const platform::HttpReply& reply, const Snack& snack) {
  try {
    requireTransfer(reply);
    // A 404 has already thrown in requireTransfer without a snackbar; a 204 passes that range
    // check and shows one here.
    if (reply.status != 200 && reply.status != 201) {
      snack(QStringLiteral("Something went wrong"));
      throw AppException();
    }
  } catch (const std::exception& error) {
    throw AppException(QStringLiteral("Error: ") + errorText(error));
  }
}

QJsonArray readExportRows(const platform::HttpReply& reply) {
  const QJsonValue value =
      decodeAny(reply, QStringLiteral("Failed to parse JSON from String: ") + reply.text());
  if (!value.isObject()) throw AppException(QStringLiteral("Unexpected response format: ") + kindOf(value));
  const QJsonObject object = value.toObject();
  if (!isSuccess(object)) throw AppException(QStringLiteral("No Data"));
  const QJsonValue data = object.value(QLatin1String("data"));
  if (!data.isArray()) throw AppException(QStringLiteral("Expected list but got ") + kindOf(data));
  return data.toArray();
}

}  // namespace crud_detail
