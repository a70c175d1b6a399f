#pragma once

#include "model/class/app_exception.h"
#include "model/class/request_result.h"
#include "model/class/shared_texts.h"

#include "platform/net/http_gateway.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <optional>
#include <utility>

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

// The same, from the "data" taken out of a reply that nothing else holds: each row's part of the
// parse is let go of as soon as its record is made, so that a list of tens of thousands of rows is
// never held twice over, as parsed JSON and as records. Records that can share their equal texts
// (a member `shareTexts(SharedTexts&)`) share them as they are read.
template <class T>
QList<T> takeRows(QJsonValue&& data, const RowReader<T>& fromJson) {
  if (!data.isArray()) throw AppException(QStringLiteral("\"data\" is not a list"));
  // The last holder of the list: letting go of a row frees it.
  QJsonArray rows = std::exchange(data, QJsonValue()).toArray();
  SharedTexts texts;
  QList<T> list;
  list.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    {
      const QJsonValue row = rows.at(i);
      if (!row.isObject()) throw AppException(QStringLiteral("a row of \"data\" is not an object"));
      T record = fromJson(row.toObject());
      if constexpr (requires { record.shareTexts(texts); }) record.shareTexts(texts);
      list.append(std::move(record));
    }
    rows[i] = QJsonValue();
  }
  return list;
}

// The body as a JSON object, the body let go of as soon as it is parsed (a list reply of tens of
// megabytes is not held beside its parse); throws AppException when it is not JSON or not an object.
QJsonObject takeObject(platform::HttpReply&& reply);
// The value under `key` taken out of `object`, which is emptied: nothing else holds it then.
QJsonValue takeValue(QJsonObject&& object, QLatin1String key);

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

// The reply is taken: its body, its parse and its rows go as soon as the next step is made.
template <class T>
RequestResult<QList<T>> readNewFetch(platform::HttpReply reply, const RowReader<T>& fromJson) {
  try {
    if (!reply.answered) return StatusRequest::offlinefailure;
    if (!isAnswer(reply)) return StatusRequest::serverException;
    QJsonObject object = takeObject(std::move(reply));
    if (!isSuccess(object)) return StatusRequest::fail;
    return takeRows(takeValue(std::move(object), QLatin1String("data")), fromJson);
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
QList<T> decodeFetchList(platform::HttpReply reply, const RowReader<T>& fromJson) {
  try {
    QJsonObject object = takeObject(std::move(reply));
    if (!isSuccess(object)) throw AppException(QStringLiteral("No Data"));
    return takeRows(takeValue(std::move(object), QLatin1String("data")), fromJson);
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
QList<T> decodeNotifications(platform::HttpReply reply, const RowReader<T>& fromJson) {
  try {
    QJsonObject object = takeObject(std::move(reply));
    if (!isSuccess(object)) return {};
    QJsonValue data = takeValue(std::move(object), QLatin1String("data"));
    if (data.isUndefined() || data.isNull()) return {};
    return takeRows(std::move(data), fromJson);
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
