#include "control/crud/crud.h"

#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString userdb(AppHost& host) { return Session(host).company().textForm(); }

namespace crud_detail {

FormFields withDatabase(AppHost& host, FormFields fields, const std::optional<QString>& dbName) {
  fields.prepend({QStringLiteral("dbName"), dbName.value_or(userdb(host))});
  return fields;
}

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

bool isSuccess(const QJsonObject& reply) {
  return reply.value(QLatin1String("status")) == QLatin1String("success");
}

QCoro::Task<> requireNet(QPointer<AppHost> host) {
  const bool online = co_await checkNet(*host);
  AppHost::alive(host);
  if (online) co_return;
  noInernet(*host);
  throw AppException();
}

namespace {
QJsonValue decodeAny(const platform::HttpReply& reply) {
  QJsonParseError error;
  // Any JSON value is an answer here, a bare text or number included.
  const QByteArray wrapped = "[" + reply.utf8() + "]";
  const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
  if (error.error != QJsonParseError::NoError || document.array().size() != 1)
    throw AppException(QStringLiteral("the reply is not JSON"));
  return document.array().first();
}

platform::FilePart filePart(const QString& name, const PickedFile& file) {
  platform::FilePart part;
  part.name = name;
  part.fileName = file.name;
  part.path = file.path;
  part.bytes = file.bytes;
  return part;
}

QCoro::Task<std::optional<QJsonValue>> upload(QPointer<AppHost> host, QUrl url, FormFields map,
                                              std::optional<QString> dbName,
                                              QList<platform::FilePart> files) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  const platform::HttpReply reply = co_await host->gateway().postMultipart(url, fields, files);
  AppHost::alive(host);
  QString failure;
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    if (reply.status != 200) co_return std::nullopt;
    co_return decodeAny(reply);
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snackException(*host, failure);
  throw AppException();
}
}  // namespace

}  // namespace crud_detail

using namespace crud_detail;

Crud::Crud(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

QCoro::Task<RequestResult<QJsonObject>> Crud::postData(QUrl url, FormFields map,
                                                       std::optional<QString> dbName) {
  const QPointer<AppHost> host(&m_host);
  try {
    const bool online = co_await checkNet(*host);
    AppHost::alive(host);
    if (!online) co_return StatusRequest::serverfailure;
    const FormFields fields = withDatabase(*host, std::move(map), dbName);
    const platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
    if (!reply.answered) co_return StatusRequest::serverException;
    if (!isAnswer(reply)) co_return StatusRequest::fail;
    co_return decodeObject(reply);
  } catch (const std::exception&) {
    co_return StatusRequest::serverException;
  }
}

namespace {
QCoro::Task<std::optional<QJsonObject>> postData(QPointer<AppHost> host, QUrl url, FormFields map,
                                                 std::optional<QString> dbName, int answerWithinMs) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  const platform::HttpReply reply = co_await host->gateway().postForm(url, fields, answerWithinMs);
  AppHost::alive(host);
  bool failed = false;
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    if (!isAnswer(reply)) co_return std::nullopt;
    co_return decodeObject(reply);
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) snackException(*host, QStringLiteral("Unknown error"));
  throw AppException();
}

QCoro::Task<QJsonObject> functionWithDialog(QPointer<AppHost> host, QUrl url, FormFields map, QString text,
                                            std::optional<QString> dbName) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), dbName);
  const platform::HttpReply reply = co_await host->gateway().postForm(url, fields);
  AppHost::alive(host);
  try {
    if (!isAnswer(reply)) throw AppException();
    const QJsonObject object = decodeObject(reply);
    if (!isSuccess(object)) throw AppException();
    dialogWithoutBtn(*host, QStringLiteral("Success"), text, DialogKind::success);
    co_return object;
  } catch (const std::exception&) {
    throw AppException(QStringLiteral("No Data"));
  }
}

// The backend sometimes sends several objects back to back ("{...}{...}"): the first one counts.
QJsonObject firstObject(const QString& body) {
  QString first = body.split(QStringLiteral("}{")).constFirst();
  if (!first.startsWith(u'{')) first.prepend(u'{');
  if (!first.endsWith(u'}')) first.append(u'}');
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(first.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    throw AppException(QStringLiteral("the reply is not a JSON object"));
  return document.object();
}

QCoro::Task<QJsonObject> postDataForNotifications(QPointer<AppHost> host, FormFields map) {
  co_await requireNet(host);
  const FormFields fields = withDatabase(*host, std::move(map), std::nullopt);
  const platform::HttpReply reply = co_await host->gateway().postForm(
      host->api(QStringLiteral("notification/send_notfication.php")), fields);
  AppHost::alive(host);
  QString failure;
  try {
    if (!reply.answered) throw AppException(reply.errorText);
    if (!isAnswer(reply))
      throw AppException(QStringLiteral("HTTP Error: %1, Body: %2").arg(reply.status).arg(reply.text()));
    co_return firstObject(reply.text());
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snackException(*host, failure);
  throw AppException();
}
}  // namespace

QCoro::Task<std::optional<QJsonObject>> CrudUpdate::postData(QUrl url, FormFields map,
                                                             std::optional<QString> dbName) {
  return ::postData(m_host, std::move(url), std::move(map), std::move(dbName), m_answerWithinMs);
}

QCoro::Task<QJsonObject> CrudUpdate::functionWithDialog(QUrl url, FormFields map, QString text,
                                                        std::optional<QString> dbName) {
  return ::functionWithDialog(m_host, std::move(url), std::move(map), std::move(text), std::move(dbName));
}

QCoro::Task<QJsonObject> CrudUpdate::postDataForNotifications(FormFields map) {
  return ::postDataForNotifications(m_host, std::move(map));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadImage(QUrl url, FormFields map, PickedFile image) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("image"), image));
  return upload(m_host, std::move(url), std::move(map), QStringLiteral("users"), std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadFile(QUrl url, FormFields map, PickedFile file,
                                                              PickedFile image) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("file"), file));
  files.append(filePart(QStringLiteral("image"), image));
  return upload(m_host, std::move(url), std::move(map), std::nullopt, std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadFileOnly(FormFields map, PickedFile file) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("file"), file));
  return upload(m_host, m_host->api(QStringLiteral("gallery/galleryupdate.php")), std::move(map),
                std::nullopt, std::move(files));
}

QCoro::Task<std::optional<QJsonValue>> CrudUpdate::uploadImageOnly(FormFields map, PickedFile image) {
  QList<platform::FilePart> files;
  files.append(filePart(QStringLiteral("image"), image));
  return upload(m_host, m_host->api(QStringLiteral("gallery/galleryupdate.php")), std::move(map),
                std::nullopt, std::move(files));
}
