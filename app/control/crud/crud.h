#pragma once

#include "control/crud/api_request.h"
#include "control/crud/reply_reading.h"
#include "model/class/app_exception.h"
#include "model/class/request_result.h"
#include "model/function/checknet.h"
#include "model/function/noinernet.h"
#include "model/function/snackexception.h"

#include "app_host.h"

#include "platform/net/form_body.h"
#include "platform/net/http_gateway.h"
#include "platform/tasks/on_worker.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

using platform::FormFields;

// The database of a request that names none: the tenant, the text form of the preference
// "company" at this moment ("null" when absent).
QString userdb(AppHost& host);

// A file picked by the user, for the uploads without progress: its name and where to read it.
struct PickedFile {
  QString name;
  QString path;
  QByteArray bytes;  // used when there is no path
  qint64 size = 0;
};

namespace crud_detail {
// "dbName" first, then the caller's fields in the caller's order.
FormFields withDatabase(AppHost& host, FormFields fields, const std::optional<QString>& dbName);
// The common first step: the probe, and when it fails the "No Internet" dialog and a throw.
QCoro::Task<> requireNet(QPointer<AppHost> host);
// Shows a snackbar of the host's, with the title "Failed".
Snack snackOn(QPointer<AppHost> host);

// Runs `decode` on a worker and completes with what it gave, on the thread that awaits, once the
// host is known to be still there. The lists run to thousands of rows: parsed and read on a worker,
// they cost the UI thread nothing (the readers depend on the row alone, and the reply is a copy).
template <class R>
QCoro::Task<R> onWorkerFor(QPointer<AppHost> host, std::function<R()> decode) {
  QCoro::Task<R> decoding = platform::onWorker(std::move(decode));
  R result = co_await std::move(decoding);
  AppHost::alive(host);
  co_return result;
}

// Runs `read`, a reader of a reply that may tell the user something through its snack, on a worker:
// what it tells is kept and shown once back on the awaiting thread, then its value comes back or
// what it threw is thrown again there, in the order the reader did them. Even a reply that is
// expected to be small is parsed off the UI thread: its size is the backend's to choose.
template <class R>
QCoro::Task<R> readOnWorker(QPointer<AppHost> host, std::function<R(const Snack&)> read) {
  struct Told {
    std::optional<R> value;
    QStringList messages;
    std::exception_ptr error;
  };
  std::function<Told()> work = [read = std::move(read)] {
    Told told;
    const Snack keep = [&told](const QString& message) { told.messages.append(message); };
    try {
      told.value.emplace(read(keep));
    } catch (...) {
      told.error = std::current_exception();
    }
    return told;
  };
  Told told = co_await onWorkerFor(host, std::move(work));
  if (!told.messages.isEmpty()) {
    const Snack snack = snackOn(host);
    for (const QString& message : std::as_const(told.messages)) snack(message);
  }
  if (told.error) std::rethrow_exception(told.error);
  co_return std::move(*told.value);
}

template <class T>
QCoro::Task<RequestResult<QList<T>>> newFetch(QPointer<AppHost> host, QUrl url, FormFields map,
                                              RowDecoder<T> fromJson, std::optional<QString> dbName) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
  AppHost::alive(host);
  // The reply goes to the worker whole: it is its only holder, and lets the body go once parsed.
  std::function<RequestResult<QList<T>>()> decode = [reply = std::move(reply), fromJson]() mutable {
    return readNewFetch<T>(std::move(reply), RowReader<T>(fromJson));
  };
  auto decoded = co_await onWorkerFor(host, std::move(decode));
  co_return decoded;
}

template <class T>
QCoro::Task<QList<T>> fetchList(QPointer<AppHost> host, QUrl url, FormFields map, RowDecoder<T> fromJson,
                                std::optional<QString> dbName) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
  AppHost::alive(host);
  const Snack snack = snackOn(host);
  checkFetchList(reply, snack);
  std::function<QList<T>()> decode = [reply = std::move(reply), fromJson]() mutable {
    return decodeFetchList<T>(std::move(reply), RowReader<T>(fromJson));
  };
  auto decoded = co_await onWorkerFor(host, std::move(decode));
  co_return decoded;
}

template <class T>
QCoro::Task<QList<T>> fetchNotification(QPointer<AppHost> host, FormFields map, RowDecoder<T> fromJson) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), std::nullopt);
  platform::HttpReply reply = co_await host->gateway().postForm(
      host->api(QStringLiteral("notification/fetch_notifications.php")), fields);
  AppHost::alive(host);
  const Snack snack = snackOn(host);
  checkNotifications(reply, snack);
  std::function<QList<T>()> decode = [reply = std::move(reply), fromJson]() mutable {
    return decodeNotifications<T>(std::move(reply), RowReader<T>(fromJson));
  };
  auto decoded = co_await onWorkerFor(host, std::move(decode));
  co_return decoded;
}

template <class R>
QCoro::Task<RequestResult<R>> crudPostWith(QPointer<AppHost> host, QUrl url, FormFields map,
                                           ReplyDecoder<R> read, std::optional<QString> dbName) {
  try {
    const bool online = co_await checkNet(*host);
    AppHost::alive(host);
    if (!online) co_return StatusRequest::serverfailure;
    const FormFields fields = withDatabase(*host, std::move(map), dbName);
    const platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
    AppHost::alive(host);
    std::function<RequestResult<R>()> decode = [reply, read] { return readCrudPostWith<R>(reply, read); };
    auto decoded = co_await onWorkerFor(host, std::move(decode));
    co_return decoded;
  } catch (const std::exception&) {
    co_return StatusRequest::serverException;
  }
}

template <class R>
QCoro::Task<std::optional<R>> postWith(QPointer<AppHost> host, QUrl url, FormFields map, ReplyDecoder<R> read,
                                       std::optional<QString> dbName, int answerWithinMs) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  const platform::HttpReply reply = co_await host->gateway().postForm(url, fields, answerWithinMs);
  AppHost::alive(host);
  std::function<PostOutcome<R>()> decode = [reply, read] { return decodePost<R>(reply, read); };
  PostOutcome<R> outcome = co_await onWorkerFor(host, std::move(decode));
  const Snack snack = snackOn(host);
  co_return toldPost(std::move(outcome), snack);
}
}  // namespace crud_detail

// The form post of the list and profile screens: failures come back as a failure kind, never as a
// dialog or an exception. Registered once by the initial binding.
class Crud : public QObject {
  Q_OBJECT
 public:
  explicit Crud(AppHost& host, QObject* parent = nullptr);
  QCoro::Task<RequestResult<QJsonObject>> postData(QUrl url, FormFields map,
                                                   std::optional<QString> dbName = {});
  QCoro::Task<RequestResult<QJsonObject>> postData(const ApiRequest& request) {
    return postData(m_host.api(request.path), request.fields, request.database);
  }
  // The same post with the reply's object read by `read` on a worker, for the lists whose rows the
  // screen reads from the object itself; `read` throwing counts as a body that cannot be read.
  template <class R>
  QCoro::Task<RequestResult<R>> postData(const ApiRequest& request, ReplyDecoder<R> read) {
    return crud_detail::crudPostWith<R>(&m_host, m_host.api(request.path), request.fields, read,
                                        request.database);
  }

 private:
  AppHost& m_host;
};

// The general request helpers, built afresh for each use. Each probes the backend first: when it
// cannot be reached, the "No Internet" dialog shows and the helper throws AppException without a
// message. The other outcomes are each helper's own, as noted below.
class CrudUpdate {
 public:
  explicit CrudUpdate(AppHost& host) : m_host(&host) {}

  // The next postData may wait up to `ms` for its answer instead of failing after the usual
  // inactivity limit (the start-up approval check, whose late verdict still counts).
  CrudUpdate& waitForAnswerUpTo(int ms) {
    m_answerWithinMs = ms;
    return *this;
  }

  // The decoded reply object, or nothing for an HTTP status other than 200 and 201. Any other
  // error shows "Unknown error" and throws.
  QCoro::Task<std::optional<QJsonObject>> postData(QUrl url, FormFields map,
                                                   std::optional<QString> dbName = {});
  QCoro::Task<std::optional<QJsonObject>> postData(const ApiRequest& request) {
    return postData(m_host->api(request.path), request.fields, request.database);
  }
  // The same post with the reply's object read by `read` on a worker, for the lists whose rows the
  // screen reads from the object itself; `read` throwing counts as a body that cannot be read.
  template <class R>
  QCoro::Task<std::optional<R>> postData(const ApiRequest& request, ReplyDecoder<R> read) {
    return crud_detail::postWith<R>(m_host, m_host->api(request.path), request.fields, read, request.database,
                                    m_answerWithinMs);
  }

  // The rows of "data" as records, or a failure kind: serverException for a bad HTTP status, fail
  // for a "status" other than "success", offlinefailure for anything else. The reply is read on a
  // worker, by a reader that depends on the row alone.
  template <class T>
  QCoro::Task<RequestResult<QList<T>>> newfetchDataWithModelAndList(QUrl url, FormFields map,
                                                                    RowDecoder<T> fromJson,
                                                                    std::optional<QString> dbName = {}) {
    return crud_detail::newFetch<T>(m_host, std::move(url), std::move(map), std::move(fromJson),
                                    std::move(dbName));
  }
  template <class T>
  QCoro::Task<RequestResult<QList<T>>> newfetchDataWithModelAndList(const ApiRequest& request,
                                                                    RowDecoder<T> fromJson) {
    return newfetchDataWithModelAndList<T>(m_host->api(request.path), request.fields, std::move(fromJson),
                                           request.database);
  }

  // The rows of "data" as records; every failure throws "There are unknown error" (a bad HTTP status
  // also shows "Some wrong happening"). The reply is read on a worker, by a reader that depends on
  // the row alone.
  template <class T>
  QCoro::Task<QList<T>> fetchDataWithModelAndList(QUrl url, FormFields map, RowDecoder<T> fromJson,
                                                  std::optional<QString> dbName = {}) {
    return crud_detail::fetchList<T>(m_host, std::move(url), std::move(map), std::move(fromJson),
                                     std::move(dbName));
  }
  template <class T>
  QCoro::Task<QList<T>> fetchDataWithModelAndList(const ApiRequest& request, RowDecoder<T> fromJson) {
    return fetchDataWithModelAndList<T>(m_host->api(request.path), request.fields, std::move(fromJson),
                                        request.database);
  }

  // A post whose success the user is told about with the dialog "Success" / `text`; every failure
  // throws "No Data" without telling the user.
  QCoro::Task<QJsonObject> functionWithDialog(QUrl url, FormFields map, QString text,
                                              std::optional<QString> dbName = {});
  QCoro::Task<QJsonObject> functionWithDialog(const ApiRequest& request, QString text) {
    return functionWithDialog(m_host->api(request.path), request.fields, std::move(text), request.database);
  }

  // The pulled notifications of the tenant: empty for a "status" other than "success" or without
  // "data". The reply is read on a worker, by a reader that depends on the row alone.
  template <class T>
  QCoro::Task<QList<T>> fetchNotification(FormFields map, RowDecoder<T> fromJson) {
    return crud_detail::fetchNotification<T>(m_host, std::move(map), std::move(fromJson));
  }

  // A notification request; the reply's first JSON object (the backend may send several in a row).
  QCoro::Task<QJsonObject> postDataForNotifications(FormFields map);

  // Multipart uploads; nothing for an HTTP status other than 200 (201 included).
  QCoro::Task<std::optional<QJsonValue>> uploadImage(QUrl url, FormFields map, PickedFile image);
  QCoro::Task<std::optional<QJsonValue>> uploadFile(QUrl url, FormFields map, PickedFile file,
                                                    PickedFile image);
  QCoro::Task<std::optional<QJsonValue>> uploadFileOnly(FormFields map, PickedFile file);
  QCoro::Task<std::optional<QJsonValue>> uploadImageOnly(FormFields map, PickedFile image);

 private:
  AppHost* m_host;
  int m_answerWithinMs = 0;  // 0: the gateway's inactivity limit
};
