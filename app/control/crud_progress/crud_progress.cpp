/*
 * Posts one picked file with its text fields as a multipart request, then hands the reply to
 * readProgressUpload on a worker.
 */
#include "control/crud_progress/crud_progress.h"

QCoro::Task<QJsonValue> CRUDProgress::uploadFileOnly(AppHost& hostRef, QUrl url, FormFields map,
                                                     PickedFile file, std::optional<QString> dbName,
                                                     Progress onSendProgress) {
  // The host can be destroyed while the coroutine is suspended; a QPointer then turns null where
  // the reference would dangle.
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
  platform::HttpReply reply = co_await host->gateway().postMultipart(url, fields, files, onSendProgress);
  AppHost::alive(host);
  std::function<QJsonValue(const crud_detail::Snack&)> read =
      [reply = std::move(reply)](const crud_detail::Snack& snack) {
        return crud_detail::readProgressUpload(reply, snack);
      };
  auto value = co_await crud_detail::readOnWorker(host, std::move(read));
  co_return value;
}
