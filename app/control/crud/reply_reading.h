#pragma once

#include "model/class/app_exception.h"
#include "model/class/request_result.h"

#include "platform/net/http_gateway.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <optional>

// Builds one record from one reply row; throws (any std::exception) when the row cannot be read.
template <class T>
using RowReader = std::function<T(const QJsonObject&)>;
// A row reader that depends on the row alone (a plain function, capturing nothing): it may read the
// rows on a worker thread.
template <class T>
using RowDecoder = T (*)(const QJsonObject&);

// A reader of a whole reply object that depends on that object alone (a plain function): the list
// screens that read their rows from a posted object read them with one on a worker.
template <class R>
using ReplyDecoder = R (*)(const QJsonObject&);

// What each request helper makes of the reply it got: the outcomes of the request table, apart from
// the probe and the exchange. Nothing here touches the network or the screen, so every outcome can
// be checked against any reply; a snackbar the outcome calls for is shown through `snack` before
// the throw, the way the helper shows it.
namespace crud_detail {

using Snack = std::function<void(const QString& message)>;

bool isAnswer(const platform::HttpReply& reply);  // HTTP 200 or 201
// The body as a JSON object; throws AppException when it is not JSON or not an object.
QJsonObject decodeObject(const platform::HttpReply& reply);
// The body as any one JSON value, a bare text or number included; throws AppException with
// `failure` as its message when it is none.
QJsonValue decodeAny(const platform::HttpReply& reply, const QString& failure);
bool isSuccess(const QJsonObject& reply);  // "status" is the text "success"
// The first of the objects a body may hold back to back ("{...}{...}"); throws AppException when it
// does not decode.
QJsonObject firstObject(const QString& body);

// Every element of `data`, in order, through `fromJson`; throws when data is not a list, an element
// is not an object or a row cannot be read. No partial list is ever returned.
template <class T>
QList<T> readRows(const QJsonValue& data, const RowReader<T>& fromJson) {
  if (!data.isArray()) throw AppException(QStringLiteral("\"data\" is not a list"));
  const QJsonArray rows = data.toArray();
  QList<T> list;
  list.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    if (!row.isObject()) throw AppException(QStringLiteral("a row of \"data\" is not an object"));
    list.append(fromJson(row.toObject()));
  }
  return list;
}

// Crud.postData once the backend answered the probe.
RequestResult<QJsonObject> readCrudPost(const platform::HttpReply& reply);
// CrudUpdate.postData: the object, or nothing for a status other than 200 and 201; any other
// failure shows "Unknown error" and throws.
std::optional<QJsonObject> readPost(const platform::HttpReply& reply, const Snack& snack);
// CrudUpdate.functionWithDialog: the object of a 200 or 201 reply whose "status" is "success" (the
// caller then shows its dialog); anything else throws "No Data".
QJsonObject readWithDialog(const platform::HttpReply& reply);
// CrudUpdate.postDataForNotifications: the reply's first object; any failure shows its text form
// and throws.
QJsonObject readNotificationPost(const platform::HttpReply& reply, const Snack& snack);
// The CrudUpdate uploads: any JSON value for HTTP 200, nothing for another status; any failure shows
// its text form and throws.
std::optional<QJsonValue> readUpload(const platform::HttpReply& reply, const Snack& snack);
// CRUDProgress.uploadFileOnly: any JSON value for HTTP 200; any failure shows its text form and
// throws.
QJsonValue readProgressUpload(const platform::HttpReply& reply, const Snack& snack);
// The rows of the invoice export (before they are read), once checkExport let the reply through: a
// reply holding an object whose "status" is "success" and whose "data" is a list; throws
// AppException otherwise.
QJsonArray readExportRows(const platform::HttpReply& reply);

template <class T>
RequestResult<QList<T>> readNewFetch(const platform::HttpReply& reply, const RowReader<T>& fromJson) {
  try {
    if (!reply.answered) return StatusRequest::offlinefailure;
    if (!isAnswer(reply)) return StatusRequest::serverException;
    const QJsonObject object = decodeObject(reply);
    if (!isSuccess(object)) return StatusRequest::fail;
    return readRows(object.value(QLatin1String("data")), fromJson);
  } catch (const std::exception&) {
    return StatusRequest::offlinefailure;
  }
}

// The list helpers read a reply in two steps: what the status alone decides, with the snackbar it
// calls for, on the UI thread (`check...`), then the parse and the rows, which touch nothing but the
// reply, on a worker (`decode...`). `read...` runs both, the way the helper ends.

// Every failure but the offline one ends in the same error; only a bad status also tells the user.
void checkFetchList(const platform::HttpReply& reply, const Snack& snack);
template <class T>
QList<T> decodeFetchList(const platform::HttpReply& reply, const RowReader<T>& fromJson) {
  try {
    const QJsonObject object = decodeObject(reply);
    if (!isSuccess(object)) throw AppException(QStringLiteral("No Data"));
    return readRows(object.value(QLatin1String("data")), fromJson);
  } catch (const std::exception&) {
    throw AppException(QStringLiteral("There are unknown error"));
  }
}
template <class T>
QList<T> readFetchList(const platform::HttpReply& reply, const RowReader<T>& fromJson, const Snack& snack) {
  checkFetchList(reply, snack);
  return decodeFetchList(reply, fromJson);
}

void checkNotifications(const platform::HttpReply& reply, const Snack& snack);
template <class T>
QList<T> decodeNotifications(const platform::HttpReply& reply, const RowReader<T>& fromJson) {
  try {
    const QJsonObject object = decodeObject(reply);
    if (!isSuccess(object)) return {};
    const QJsonValue data = object.value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull()) return {};
    return readRows(data, fromJson);
  } catch (const std::exception& error) {
    throw AppException(QStringLiteral("There are unknown error: ") + errorText(error));
  }
}
template <class T>
QList<T> readNotifications(const platform::HttpReply& reply, const RowReader<T>& fromJson,
                           const Snack& snack) {
  checkNotifications(reply, snack);
  return decodeNotifications(reply, fromJson);
}

// The export's rows through `fromJson`; every failure throws "Error: " followed by its text form.
void checkExport(const platform::HttpReply& reply, const Snack& snack);
template <class T>
QList<T> decodeExport(const platform::HttpReply& reply, const RowReader<T>& fromJson) {
  try {
    const QJsonArray rows = readExportRows(reply);
    return readRows<T>(QJsonValue(rows), fromJson);
  } catch (const std::exception& error) {
    throw AppException(QStringLiteral("Error: ") + errorText(error));
  }
}
template <class T>
QList<T> readExport(const platform::HttpReply& reply, const RowReader<T>& fromJson, const Snack& snack) {
  checkExport(reply, snack);
  return decodeExport(reply, fromJson);
}

// The rows of a reply whose "status" is "success": the objects of its "data", in order (anything else
// in it is left out). `success` is false, and there are no rows, for any other reply.
struct ObjectRows {
  bool success = false;
  QList<QJsonObject> rows;
};
ObjectRows objectRows(const QJsonObject& reply);

// Crud.postData with the object read by `read`: the same outcomes, and a `read` that throws counts
// as a body that cannot be read.
template <class R>
RequestResult<R> readCrudPostWith(const platform::HttpReply& reply, ReplyDecoder<R> read) {
  const RequestResult<QJsonObject> object = readCrudPost(reply);
  if (object.isFailure()) return object.failure();
  try {
    return read(object.value());
  } catch (const std::exception&) {
    return StatusRequest::serverException;
  }
}

// CrudUpdate.postData's outcome before it is told: the value, nothing (a status other than 200 and
// 201), or `failed` when the user is to see "Unknown error" and the helper throws.
template <class R>
struct PostOutcome {
  std::optional<R> value;
  bool failed = false;
};
template <class R>
PostOutcome<R> decodePost(const platform::HttpReply& reply, ReplyDecoder<R> read) {
  try {
    if (!reply.answered) return {std::nullopt, true};
    if (!isAnswer(reply)) return {};
    return {read(decodeObject(reply)), false};
  } catch (const std::exception&) {
    return {std::nullopt, true};
  }
}
// Shows "Unknown error" and throws for a failed outcome; the value or nothing otherwise.
template <class R>
std::optional<R> toldPost(PostOutcome<R> outcome, const Snack& snack) {
  if (!outcome.failed) return std::move(outcome.value);
  snack(QStringLiteral("Unknown error"));
  throw AppException();
}

}  // namespace crud_detail
