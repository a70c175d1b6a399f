/*
 * Turns a date range and the chosen filters into a workbook on disk and opens it, reporting
 * progress on the way. The user's rule and zones, read from the session in onInit, decide what
 * exportZone lets them ask for. generate runs the steps in order: fetch the rows, write them on a
 * worker, open the file; choices separately serves the region and item pickers. The work sits in
 * static coroutines holding QPointers to the page and the host, as either may go during an await,
 * and a pointer is tested again before its next use.
 */
#include "control/drug_store/export_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/crud_progress/crud_progress.h"
#include "control/drug_store/drug_store_requests.h"
#include "control/drug_store/invoice_workbook.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"
#include "model/constant/applist.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/app_files.h"
#include "model/function/snackexception.h"

#include "platform/tasks/on_worker.h"

#include <QDir>
#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExport, "velmora.drugstore.export")

ExportCon::ExportCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      dateText(this),
      zoneText(this),
      regionText(this),
      itemText(this),
      m_host(host) {}

void ExportCon::onInit() {
  const Session session(m_host);
  userZone = session.zone().orEmpty();
  userRule = session.rule().orEmpty();
  // Rule "2" takes the full list from AppList, whatever zone the session holds. For others the
  // comma-separated text is cut up and trimmed: "North, South" gives {"North", "South"}.
  if (userRule == QLatin1String("2")) {
    userZoneList = AppList::zonesList();
  } else {
    userZoneList.clear();
    for (const QString& zone : userZone.split(u',')) userZoneList << zone.trimmed();
  }
}

void ExportCon::setDateRange(const QString& first, const QString& last) {
  startDate = first;
  endDate = last;
  // writeDates in the workbook code cuts this text apart again at "To" to fill its two date cells,
  // so the separator has to change in both places together.
  dateText.setText(first + QStringLiteral(" To ") + last);
  update();
}

std::optional<QString> ExportCon::exportZone() const {
  if (!zoneText.text().isEmpty()) return zoneText.text();
  // Empty and std::nullopt are different answers: fetch sends an empty zone to the backend as it
  // is, but throws on std::nullopt before a request is made.
  if (userRule == QLatin1String("2")) return QString();
  if (userZone.trimmed().isEmpty()) return std::nullopt;
  return userZone;
}

QCoro::Task<QVariantList> ExportCon::getItemsData(QString search) {
  return choices(Self(this), false, std::move(search));
}

QCoro::Task<QVariantList> ExportCon::getRegionData(QString search) {
  return choices(Self(this), true, std::move(search));
}

namespace {
// The text a choice row shows under `key`: "No Info" when it has none.
QString choiceText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  return value.isNull() || value.isUndefined() ? QStringLiteral("No Info") : textForm(value);
}

// Every choice of a "success" reply, in its order; none for any other. Read on a worker: the
// search narrows them afterwards.
QVariantList regionChoices(const QJsonObject& reply) {
  QVariantList found;
  if (!crud_detail::isSuccess(reply)) return found;
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray()) {
    const QJsonObject object = row.toObject();
    QVariantMap choice;
    choice.insert(QStringLiteral("region"), choiceText(object, "pharmacy_region"));
    choice.insert(QStringLiteral("zone"), textForm(object.value(QLatin1String("pharmacy_zone"))));
    found << choice;
  }
  return found;
}
QVariantList itemChoices(const QJsonObject& reply) {
  QVariantList found;
  if (!crud_detail::isSuccess(reply)) return found;
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray())
    found << QVariantMap{{QStringLiteral("items"), choiceText(row.toObject(), "name")}};
  return found;
}
}  // namespace

QCoro::Task<QVariantList> ExportCon::choices(Self self, bool regions, QString search) {
  QVariantList found;
  if (!self) co_return found;
  const QPointer<AppHost> host(&self->m_host);
  // Built in full before the await, so the rest of the coroutine never touches the page. Only the
  // regions are narrowed by the chosen zones; the items depend on the dates alone.
  const ApiRequest request =
      regions ? drug_store_requests::regionsOfRange(self->startDate, self->endDate, self->zoneText.text())
              : drug_store_requests::itemsOfRange(self->startDate, self->endDate);
  const ReplyDecoder<QVariantList> read = regions ? &regionChoices : &itemChoices;
  std::optional<QVariantList> reply;
  try {
    reply = co_await CrudUpdate(*host).postData(request, read);
  } catch (const std::exception& error) {
    qCInfo(lcExport) << "the choices did not load:" << error.what();
  }
  // The caller cannot tell a failed request from a refused one: the first leaves reply unset, a
  // reply that is no success decodes to no choices, and both give an empty list.
  if (!reply) co_return found;
  const QString key = regions ? QStringLiteral("region") : QStringLiteral("items");
  // The match is case-sensitive and an empty search keeps every choice. Placeholders take part
  // too: searching "Info" finds the rows shown as "No Info".
  for (const QVariant& choice : std::as_const(*reply))
    if (choice.toMap().value(key).toString().contains(search)) found << choice;
  co_return found;
}

QCoro::Task<ExportCon::Rows> ExportCon::fetchInvoicesByDate() { return fetch(Self(this)); }

QCoro::Task<ExportCon::Rows> ExportCon::fetch(Self self) {
  if (!self) throw AppException(QStringLiteral("the export page has closed"));
  const QPointer<AppHost> host(&self->m_host);
  const std::optional<QString> zone = self->exportZone();
  if (!zone) throw AppException(QStringLiteral("no zone to export"));
  // Read once, because the value both fills "sumOnly" and picks the model that decodes the reply;
  // the two must agree.
  const bool summary = self->summary.get();
  FormFields fields;
  fields.append({QStringLiteral("startDate"), self->startDate});
  fields.append({QStringLiteral("endDate"), self->endDate});
  fields.append({QStringLiteral("zone"), *zone});
  fields.append({QStringLiteral("region"), self->regionText.text()});
  fields.append({QStringLiteral("items"), self->itemText.text()});
  fields.append({QStringLiteral("sumOnly"), summary ? QStringLiteral("true") : QStringLiteral("false")});
  // The page is captured as a QPointer because it may close during the transfer. At 500 of 2000
  // this sets 25, at 2000 of 2000 the cap gives 99; a total of 0 or less leaves the figure alone,
  // which also avoids dividing by zero.
  const CRUDProgress::Progress onProgress = [self](qint64 done, qint64 total) {
    // 100 is kept for a workbook written and opened: a finished transfer is not yet an export.
    if (self && total > 0) self->progress.set(qMin(99.0, double(done) / double(total) * 100.0));
  };
  if (summary) {
    QList<SummaryExportModel> rows =
        co_await CRUDProgress(*host).fetchDataWithModelAndList<SummaryExportModel>(
            fields, &SummaryExportModel::fromJson, onProgress);
    co_return Rows(std::move(rows));
  }
  QList<ExportModel> rows = co_await CRUDProgress(*host).fetchDataWithModelAndList<ExportModel>(
      fields, &ExportModel::fromJson, onProgress);
  co_return Rows(std::move(rows));
}

QCoro::Task<> ExportCon::generateExcelFromApi() { return generate(Self(this)); }

// Each step's failure is told as what it is: no invoices to write, a workbook that could not be
// written, or one written that no application opened.
QCoro::Task<> ExportCon::generate(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->progress.set(0.0);
  std::optional<Rows> rows;
  try {
    rows = co_await fetch(self);
  } catch (const std::exception& error) {
    qCInfo(lcExport) << "the invoices to export were not had:" << error.what();
  }
  // The host is tested before the page: the "No Data" message needs just the host and appears even
  // if the page has closed, whereas rows for a closed page are dropped unwritten.
  if (!host) co_return;
  if (!rows) {
    snackException(*host, QStringLiteral("No invoices found for the selected criteria."), false,
                   QStringLiteral("No Data"));
    co_return;
  }
  if (!self) co_return;
  const QString dates = self->dateText.text();
  QString path;
  try {
    const QString folder = co_await applicationTemporaryFolder(*host);
    const QString target = QDir(folder).filePath(QStringLiteral("Invoices.xlsx"));
    // Written on a worker, from copies: ten thousand rows take the better part of a second, which
    // the screen would stand still for. The progress line keeps the transfer's figure meanwhile.
    std::function<bool()> write = [target, dates, written = std::move(*rows)] {
      // Failure leaves this call as an exception, so the true returned after it only satisfies the
      // function type.
      saveInvoicesWorkbook(target, dates, written);
      return true;
    };
    co_await platform::onWorker(std::move(write));
    // Set only once the worker has finished; until then path stays empty, which the test below
    // reads as a workbook not saved.
    path = target;
  } catch (const std::exception& error) {
    qCInfo(lcExport) << "the workbook was not written:" << error.what();
    path.clear();
  }
  if (!host) co_return;
  if (path.isEmpty()) {
    // No line left standing at a percentage: nothing goes on any more.
    if (self) self->progress.set(0.0);
    snackException(*host, QStringLiteral("The workbook could not be saved. Please try again."));
    co_return;
  }
  bool opened = false;
  try {
    co_await openFileWithDesktop(*host, path);
    opened = true;
  } catch (const std::exception& error) {
    qCInfo(lcExport) << "the workbook was not opened:" << error.what();
  }
  if (!host) co_return;
  // Written either way: the export is complete.
  if (self) self->progress.set(100.0);
  if (!opened)
    dialogWithoutBtn(*host, QStringLiteral("Workbook Saved"),
                     QStringLiteral("The invoices were saved as %1, but no application opened it.")
                         .arg(QDir::toNativeSeparators(path)),
                     DialogKind::info);
}
