#pragma once

#include "control/crud/crud.h"

// The transfers that report progress: the invoice and feedback uploads and the invoice export.
class CRUDProgress {
 public:
  using Progress = std::function<void(qint64 done, qint64 total)>;

  // Sends `file` (read from its path) as the part "file" after the text fields. Returns the decoded
  // reply for HTTP 200. Any failure shows its text in the snackbar and throws.
  static QCoro::Task<QJsonValue> uploadFileOnly(AppHost& host, QUrl url, FormFields map, PickedFile file,
                                                std::optional<QString> dbName = {},
                                                Progress onSendProgress = {});

  explicit CRUDProgress(AppHost& host) : m_host(&host) {}

  // The rows of the invoice export; progress is reported only for transfers of known length.
  // Every failure throws "Error: " followed by the failure's text form. The reply is read on a
  // worker, by a reader that depends on the row alone.
  template <class T>
  QCoro::Task<QList<T>> fetchDataWithModelAndList(FormFields map, RowDecoder<T> fromJson, Progress progress) {
    return fetchExport<T>(m_host, std::move(map), std::move(fromJson), std::move(progress));
  }

 private:
  template <class T>
  static QCoro::Task<QList<T>> fetchExport(QPointer<AppHost> host, FormFields map, RowDecoder<T> fromJson,
                                           Progress progress) {
    co_await crud_detail::requireNet(host);
    const FormFields fields = crud_detail::withDatabase(*host, std::move(map), QStringLiteral("drug_store"));
    auto report = [progress](qint64 done, qint64 total) {
      if (total > 0 && progress) progress(done, total);
    };
    const platform::HttpReply reply = co_await host->gateway().postMultipart(
        host->api(QStringLiteral("drug_store/export/export_by_all.php")), fields, {}, report, report);
    AppHost::alive(host);
    const crud_detail::Snack snack = crud_detail::snackOn(host);
    crud_detail::checkExport(reply, snack);
    std::function<QList<T>()> decode = [reply, fromJson] {
      return crud_detail::decodeExport<T>(reply, RowReader<T>(fromJson));
    };
    auto decoded = co_await crud_detail::onWorkerFor(host, std::move(decode));
    co_return decoded;
  }

  AppHost* m_host;
};
