#pragma once

#include "control/drug_store/invoice_workbook.h"
#include "model/class/export_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <variant>

class AppHost;

// The export of a date range's invoices to "Invoices.xlsx", in detail (a row per invoice item) or
// summed per item, narrowed by zones, regions and items, then opened with the desktop's default
// application. Company-wide users (rule "2") are offered every zone; others their own zones.
class ExportCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit ExportCon(AppHost& host, QObject* parent = nullptr);
  void onInit() override;

  TextController dateText;    // "<first> To <last>"
  TextController zoneText;    // the chosen zones joined by ", "
  TextController regionText;  // the chosen regions joined by ","
  TextController itemText;    // the chosen items joined by ","
  QString startDate;
  QString endDate;
  QString userZone;
  QString userRule;
  QStringList userZoneList;
  platform::Observable<bool> summary{false};
  platform::Observable<double> progress{0.0};

  void setDateRange(const QString& first, const QString& last);
  // The item choices {"items"} whose text contains `search`; none when the backend refuses.
  QCoro::Task<QVariantList> getItemsData(QString search);
  // The region choices {"region", "zone"} of the chosen zones whose region contains `search`.
  QCoro::Task<QVariantList> getRegionData(QString search);
  // The zone the export asks for: the chosen zones, else every zone for rule "2", else the user's.
  // Nothing when the user is not company-wide and has no zone: such an export would get every zone.
  std::optional<QString> exportZone() const;

  using Rows = InvoiceRows;
  QCoro::Task<Rows> fetchInvoicesByDate();
  // Fetches, writes (on a worker) and opens the workbook. Invoices that cannot be had end in the
  // "No Data" snackbar, a workbook that cannot be written in a snackbar of its own (and no partial
  // file left); a workbook written that no application opens is complete, and the user is told
  // where it was saved.
  QCoro::Task<> generateExcelFromApi();

 private:
  using Self = QPointer<ExportCon>;
  static QCoro::Task<Rows> fetch(Self self);
  static QCoro::Task<> generate(Self self);
  static QCoro::Task<QVariantList> choices(Self self, bool regions, QString search);

  AppHost& m_host;
};
