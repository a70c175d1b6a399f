#include "control/crud_progress/crud_progress.h"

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

QJsonValue parse(const platform::HttpReply& reply, const QString& failure) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson("[" + reply.utf8() + "]", &error);
  if (error.error != QJsonParseError::NoError || document.array().size() != 1) throw AppException(failure);
  return document.array().first();
}
}  // namespace

QCoro::Task<QJsonValue> CRUDProgress::uploadFileOnly(AppHost& hostRef, QUrl url, FormFields map,
                                                     PickedFile file, std::optional<QString> dbName,
                                                     Progress onSendProgress) {
  const QPointer<AppHost> host(&hostRef);
  co_await crud_detail::requireNet(host);
  const FormFields fields = crud_detail::withDatabase(*host, std::move(map), dbName);
  platform::FilePart part;
  part.name = QStringLiteral("file");
  part.fileName = file.name;
  part.path = file.path;
  part.bytes = file.bytes;
  QList<platform::FilePart> files;
  files.append(part);
  const platform::HttpReply reply =
      co_await host->gateway().postMultipart(url, fields, files, onSendProgress);
  AppHost::alive(host);
  QString failure;
  try {
    requireTransfer(reply);
    if (reply.status != 200) throw AppException(QStringLiteral("Failed to upload file"));
    co_return parse(reply, QStringLiteral("the reply is not JSON"));
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  snackException(*host, failure);
  throw AppException();
}

QJsonArray CRUDProgress::exportRows(AppHost& host, const platform::HttpReply& reply) {
  requireTransfer(reply);
  if (reply.status != 200 && reply.status != 201) {
    snackException(host, QStringLiteral("Something went wrong"));
    throw AppException();
  }
  const QJsonValue value = parse(reply, QStringLiteral("Failed to parse JSON from String: ") + reply.text());
  if (!value.isObject()) throw AppException(QStringLiteral("Unexpected response format: ") + kindOf(value));
  const QJsonObject object = value.toObject();
  if (!crud_detail::isSuccess(object)) throw AppException(QStringLiteral("No Data"));
  const QJsonValue data = object.value(QLatin1String("data"));
  if (!data.isArray()) throw AppException(QStringLiteral("Expected list but got ") + kindOf(data));
  return data.toArray();
}
